// The settings the viewer shows beside a print file's preview are the ones
// the driver's pages set: in every language the viewer calls each by the
// driver's name, so that a user finds it again. Where the viewer's English
// label leaves the word for printing out ("Multi-Pass:" for "Multi-Pass
// Printing"), the viewer's name is the driver's name shortened: it stands in
// the driver's, letter case aside.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/text_encoding.h"
#include "shipped_tables.h"

namespace {

using package_tests::ModuleTables;
using package_tests::ReadTable;

enum class ViewerName {
  Same,      // the driver's name, to the letter
  Shortened  // a part of the driver's name
};

struct SharedSetting {
  const char* setting;
  unsigned viewerId;      // in PXQDlg
  const char* driverModule;
  unsigned driverId;
  ViewerName viewerName;
};

constexpr SharedSetting kSharedSettings[] = {
    {"advanced colour matching", 569, "K315Ui", 4, ViewerName::Same},
    {"job comment", 504, "K315Ui", 2, ViewerName::Same},
    {"platen size", 505, "K315Ui", 3, ViewerName::Same},
    {"ink set", 556, "K315Ui", 383, ViewerName::Same},
    {"ink set Color+White", 557, "K315Ui", 384, ViewerName::Same},
    {"ink set White Only", 558, "K315Ui", 385, ViewerName::Same},
    {"black ink", 553, "K315Ui", 387, ViewerName::Same},
    {"mask", 562, "K315Ui", 389, ViewerName::Same},
    {"highlight", 563, "K315Ui", 390, ViewerName::Same},
    {"saturation", 551, "K315Ui", 22, ViewerName::Same},
    {"contrast", 544, "K315Ui", 5, ViewerName::Same},
    {"choke width", 567, "K315AdUi", 1019, ViewerName::Same},
    {"double printing", 508, "K315AdUi", 1022, ViewerName::Same},
    {"colour ink volume", 509, "K315AdUi", 1021, ViewerName::Shortened},
    {"yellow / black printing", 510, "K315AdUi", 1023, ViewerName::Shortened},
    {"multi-pass printing", 570, "K315AdUi", 1028, ViewerName::Shortened},
    {"uni-directional printing", 552, "K315AdUi", 1024, ViewerName::Shortened},
};

constexpr const char* kLanguages[] = {"1031", "1033", "1036", "1040", "1041", "3082"};

// A label's name: without the colon and the blanks after it ("Mask :",
// "マスク:" -> "Mask", "マスク").
std::u16string NameOf(std::u16string label) {
  while (!label.empty() && (label.back() == u' ' || label.back() == u'\u00A0' || label.back() == u':' ||
                            label.back() == u'\uFF1A'))
    label.pop_back();
  return label;
}

// Small letters for capitals A to Z: a shortened name may begin where the
// driver's is in the middle of a sentence ("Jaune / Noir" in "Impression
// jaune / noir").
std::u16string Folded(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return text;
}

std::string Shown(const std::u16string& text) { return "\"" + platform::Utf16ToUtf8(text).value_or("?") + "\""; }

TEST(SettingNames, TheViewerCallsEachSettingByTheDriversNameInEveryLanguage) {
  const auto modules = ModuleTables();
  for (const char* language : kLanguages) {
    const platform::StringTable viewer = ReadTable(modules.at("PXQDlg").at(language));
    for (const SharedSetting& shared : kSharedSettings) {
      const platform::StringTable driver = ReadTable(modules.at(shared.driverModule).at(language));
      ASSERT_TRUE(viewer.contains(shared.viewerId) && driver.contains(shared.driverId)) << language;
      const std::u16string viewerName = NameOf(viewer.at(shared.viewerId));
      const std::u16string driverName = NameOf(driver.at(shared.driverId));
      const bool agree = shared.viewerName == ViewerName::Same
                             ? viewerName == driverName
                             : !viewerName.empty() && Folded(driverName).find(Folded(viewerName)) != std::u16string::npos;
      EXPECT_TRUE(agree) << language << ", " << shared.setting << ": the viewer's " << shared.viewerId << " "
                         << Shown(viewerName) << " against " << shared.driverModule << " " << shared.driverId << " "
                         << Shown(driverName);
    }
  }
}

// The comparison itself: a translation that names a setting otherwise than
// the driver does is found, and so is a shortened name that is not a part of
// the driver's.
TEST(SettingNames, NamesThatDifferAreTold) {
  EXPECT_EQ(NameOf(u"Rückzugsbreite :"), u"Rückzugsbreite");
  EXPECT_EQ(NameOf(u"Volumen de tinta (CMYK)\u00A0:"), u"Volumen de tinta (CMYK)");
  EXPECT_EQ(NameOf(u"マスク："), u"マスク");
  EXPECT_NE(NameOf(u"Überfüllungsbreite:"), NameOf(u"Rückzugsbreite :"));
  EXPECT_NE(Folded(u"Impression jaune / noir").find(Folded(u"Jaune / Noir")), std::u16string::npos);
  EXPECT_EQ(Folded(u"Multi-Pass-Druck").find(Folded(u"Mehrfachdurchgang")), std::u16string::npos);
}

}  // namespace
