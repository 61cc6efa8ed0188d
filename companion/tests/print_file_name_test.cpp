// The print-file name rule, the ".vlp" extension of saved files and the
// shortened name of the warning dialog.
#include <gtest/gtest.h>

#include <string>

#include "companion/companion_dialogs.h"
#include "companion/print_file_name.h"

namespace companion {
namespace {

TEST(PrintFileName, TheFirstRuleANameBreaksGivesItsCode) {
  const struct {
    const char* path;
    int code;
  } cases[] = {
      {"report.vlp", kNameKeepsTheRule},
      {"C:\\Users\\me\\Documents\\REPORT.Vlp", kNameKeepsTheRule},
      {"C:\\my.folder\\12345678.vlp", kNameKeepsTheRule},  // dots of the folder do not count
      {"summer2014.vlp", kNameLongerThan8},
      {"my file.vlp", kNameHasForbiddenChar},
      {"a.txt.vlp", kNameHasForbiddenChar},
      {"a[1].vlp", kNameHasForbiddenChar},
      {"a;b.vlp", kNameHasForbiddenChar},
      {"a=b.vlp", kNameHasForbiddenChar},
      {"a,b.vlp", kNameHasForbiddenChar},
      {"r\xe9sum\xe9.vlp", kNameHasByteAbove7F},  // an accented letter in code page 1252
      {"report.txt", kNameExtensionNotVlp},
      {"report", kNameExtensionNotVlp},
      {"report.vlpx", kNameExtensionNotVlp},
      // The order of the rules: blank before length before extension before bytes.
      {"my long file name.txt", kNameHasForbiddenChar},
      {"toolongname.txt", kNameLongerThan8},
      {"caf\xe9.txt", kNameExtensionNotVlp},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckPrintFileName(c.path), c.code) << c.path;
}

TEST(PrintFileName, SavedNamesEndInVlp) {
  const std::u16string x255(255, u'x');
  const std::u16string a252(252, u'a');
  const struct {
    std::u16string path;
    std::u16string normalized;
  } cases[] = {
      {u"C:\\x\\report.vlp", u"C:\\x\\report.vlp"},
      {u"report.VLP", u"report.VLP"},
      {u"report", u"report.vlp"},
      {u"a.txt", u"a.txt.vlp"},
      {u"a.", u"a..vlp"},
      {u"C:\\my.folder\\report", u"C:\\my.folder\\report.vlp"},
      {std::u16string(300, u'x'), x255 + u".vlp"},           // no extension: cut to 255
      {std::u16string(256, u'x'), x255 + u".vlp"},
      {a252 + u".txt", a252 + u".txt.vlp"},                  // 256 with an extension: kept whole
      {a252 + u".text", a252 + u".te.vlp"},                  // 257: cut to 255
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeVlpExtension(c.path), c.normalized) << c.path.size();
}

TEST(PrintFileName, TheWarningShortensLongNames) {
  const std::u16string hundred(100, u'n');
  EXPECT_EQ(ShortenedFileName(hundred), hundred);
  const std::u16string name = std::u16string(80, u'a') + std::u16string(60, u'b') + u"cccccc.vlp";
  ASSERT_EQ(name.size(), 150u);
  EXPECT_EQ(ShortenedFileName(name), std::u16string(80, u'a') + u" ... cccccc.vlp");
}

}  // namespace
}  // namespace companion
