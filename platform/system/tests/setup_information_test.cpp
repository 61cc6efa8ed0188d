// The set-up information reader: the driver's files found by model and
// architecture, names that could leave the driver folder refused, the limits.
#include "setup_information.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::printui {
namespace {

// The well-formed text the tests start from; each case changes one thing in it or adds to it, so a
// refusal can be traced to that change. Its oddities are deliberate input: the lower-case "models"
// and "driverfile", a value in quotes, a semicolon inside a quoted name, a comment after a value,
// and a last line ending in a bare \n. Adding or removing a line here shifts the line numbers that
// the refusal cases expect.
const std::string kInf =
    "; Set-up PX315.inf of the Quorvex PX-315 printer driver\r\n"
    "[Version]\r\n"
    "Signature=\"$Windows NT$\"  ; the system's kind\r\n"
    "\r\n"
    "[models.X64]\r\n"
    "\"Quorvex PX-315\" = PX315\r\n"
    "\"Quorvex PX-208\" = PX208\r\n"
    "[PX315]\r\n"
    "driverfile=K315Uni.dll\r\n"
    "ConfigFile = \"K315Ui.dll\"\r\n"
    "DataFile=K315.vlpi\r\n"
    "CopyFiles=PX315.Files\r\n"
    "[PX315.Files]\r\n"
    "K315Uni.dll\r\n"
    "K315Ui.dll\r\n"
    "\"K315 data;1.vlpi\"\r\n"
    "K315.vlpi\n";

std::string With(const std::string& from, const std::string& to) {
  std::string text = kInf;
  const std::size_t at = text.find(from);
  // A non-void function can't use ASSERT_NE. When `from` is absent the failure is recorded here,
  // then replace() throws std::out_of_range, so no case runs on unchanged text.
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(SetupInformationTest, FindsTheModelsFilesIgnoringCaseOfSectionsAndKeys) {
  std::string error;
  const auto setup = FindDriverSetup(kInf, "quorvex px-315", "x64", &error);
  ASSERT_TRUE(setup.has_value()) << error;
  EXPECT_EQ(setup->driverFile, "K315Uni.dll");
  EXPECT_EQ(setup->configFile, "K315Ui.dll");
  EXPECT_EQ(setup->dataFile, "K315.vlpi");
  // The order of the section is kept, and the semicolon within quotes belongs to the name instead
  // of starting a comment.
  EXPECT_EQ(setup->copyFiles, (std::vector<std::string>{"K315Uni.dll", "K315Ui.dll", "K315 data;1.vlpi", "K315.vlpi"}));
  // ConfigFile is optional, unlike DataFile, whose absence is refused below.
  const auto noConfig = FindDriverSetup(With("ConfigFile = \"K315Ui.dll\"\r\n", ""), "Quorvex PX-315", "x64", &error);
  ASSERT_TRUE(noConfig.has_value()) << error;
  EXPECT_EQ(noConfig->configFile, "");
}

TEST(SetupInformationTest, RefusesWhatDoesNotDescribeTheDriver) {
  struct Case {
    const char* name;
    std::string text;
    const char* model;
    const char* architecture;
    // A fragment of the expected message, so that a case refused for another reason still fails.
    const char* why;
  };
  const Case cases[] = {
      {"model not listed", kInf, "Quorvex PX-999", "x64", "is not listed"},
      {"other architecture", kInf, "Quorvex PX-315", "Intel", "no section [Models.Intel]"},
      {"model's section missing", kInf, "Quorvex PX-208", "x64", "no section [PX208]"},
      {"no data file", With("DataFile=K315.vlpi\r\n", ""), "Quorvex PX-315", "x64", "DataFile is missing"},
      {"copy section missing", With("[PX315.Files]", "[Other]"), "Quorvex PX-315", "x64", "files to copy"},
      {"driver file not copied", With("K315Uni.dll\r\nK315Ui", "K315Ui"), "Quorvex PX-315", "x64",
       "K315Uni.dll is not among"},
      {"parent folder", With("K315Ui.dll\r\n\"K315", "..\r\n\"K315"), "Quorvex PX-315", "x64", "not a plain"},
      {"path up", With("K315Ui.dll\r\n\"K315", "..\\..\\System32\\evil.dll\r\n\"K315"), "Quorvex PX-315", "x64",
       "not a plain"},
      {"drive", With("DataFile=K315.vlpi", "DataFile=C:K315.vlpi"), "Quorvex PX-315", "x64", "not a plain"},
      {"host path", With("driverfile=K315Uni.dll", "driverfile=/tmp/K315Uni.dll"), "Quorvex PX-315", "x64",
       "not a plain"},
      {"key among the files", With("K315Ui.dll\r\n\"K315", "a=b\r\n\"K315"), "Quorvex PX-315", "x64", "not a plain"},
      {"unclosed quote", With("\"Quorvex PX-208\"", "\"Quorvex PX-208"), "Quorvex PX-315", "x64", "line 7: a double"},
      {"unclosed section", With("[PX315]", "[PX315"), "Quorvex PX-315", "x64", "line 8: a section"},
      {"control character", With("K315Ui.dll\r\n", "K315\x01Ui.dll\r\n"), "Quorvex PX-315", "x64",
       "line 15: a control"},
      {"entry before a section", "x=1\n" + kInf, "Quorvex PX-315", "x64", "line 1: an entry before"},
      {"long line", kInf + std::string(1025, 'a'), "Quorvex PX-315", "x64", "longer than 1024"},
      {"large file", kInf + std::string(64 * 1024, '\n'), "Quorvex PX-315", "x64", "larger than 64 KiB"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so an earlier message can't satisfy the search.
    std::string error;
    EXPECT_FALSE(FindDriverSetup(c.text, c.model, c.architecture, &error).has_value()) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
  }
}

TEST(SetupInformationTest, CountsOfEntriesAndFilesAreBounded) {
  std::string files;
  // 257 names take about 2.5 KB and 257 entries, well below the size and entry limits, so only the
  // limit on files is reached.
  for (int i = 0; i < 257; ++i) files += "f" + std::to_string(i) + ".dat\r\n";
  std::string error;
  EXPECT_FALSE(FindDriverSetup(kInf + "[PX315.Files]\r\n" + files, "Quorvex PX-315", "x64", &error).has_value());
  EXPECT_NE(error.find("more than 256 files"), std::string::npos) << error;
  std::string entries = "[Strings]\n";
  // Repeated keys count too: 2049 equal lines exceed 2048, yet at 4 bytes each they stay far below
  // 64 KiB.
  for (int i = 0; i < 2049; ++i) entries += "k=v\n";
  EXPECT_FALSE(FindDriverSetup(kInf + entries, "Quorvex PX-315", "x64", &error).has_value());
  EXPECT_NE(error.find("more than 2048 entries"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::printui
