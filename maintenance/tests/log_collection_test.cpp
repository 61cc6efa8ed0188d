// The log collection against the simulated printer in its own process: the
// chunks hold what the printer served; each fault gives its code and leaves
// no file; demo mode, cancelling and an unusable folder. The Get Log pages
// played by a script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log/log_collector.h"
#include "log_reading.h"
#include "maintenance/maint_codes.h"
#include "platform/files/files.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/window.h"
#include "platform/files/windows_path.h"
#include "sim_printer_fixture.h"
#include "wizard/kelo_sheet.h"
#include "wizard/log_pages.h"

namespace maint {
namespace {

using testing::kPort;
namespace ui = platform::ui;

// Stands in for the progress display: it counts the steps and can ask for a cancel after a chosen
// number of them.
class CountingProgress final : public CollectProgress {
 public:
  void Step() override { ++steps; }
  bool Cancelled() override { return cancelAfter >= 0 && steps >= cancelAfter; }
  int steps = 0;
  // A negative value means no cancel. With 1, Cancelled() turns true once the first Step() has
  // been counted, and stays true.
  int cancelAfter = -1;
};

// The directory iterator gives names in no fixed order, so the result is fit for comparing only
// when the folder holds at most one file, as in these tests.
std::vector<std::string> FilesIn(const char* folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(platform::HostPath(folder)))
    names.push_back(entry.path().filename().string());
  return names;
}

std::vector<std::string> Tags(const std::vector<testing::ReadChunk>& chunks) {
  std::vector<std::string> tags;
  for (const auto& c : chunks) tags.push_back(c.tag);
  return tags;
}

class LogCollectionTest : public testing::SimPrinterTest {
 protected:
  void SetUp() override {
    testing::SimPrinterTest::SetUp();
    // The folder exists before each test of this class, so the test for an unusable folder has to
    // name a different one.
    ASSERT_TRUE(platform::CreateFolders("C:\\Logs"));
  }
  // A file that cannot be read becomes an empty vector and then an empty chunk list, so a test
  // fails on its comparison and not on a bad access.
  std::vector<testing::ReadChunk> SavedChunks(const std::string& path) {
    return testing::ReadChunks(testing::ReadLogFile(platform::ReadWholeFile(path).value_or(std::vector<std::uint8_t>{})));
  }
};

TEST_F(LogCollectionTest, TheFileHoldsTheBlocksAndTheLogPagesThePrinterServed) {
  StartPrinter();
  CountingProgress progress;
  CLogCollector collector(TheApp(), progress);
  // The second argument ends up in the "Cust" chunk. The third, for "Comm", is empty here, and an
  // empty text writes no chunk, so "Comm" is missing from the expected tags.
  ASSERT_EQ(collector.Collect("C:\\Logs", "ACME!", ""), 0);
  const auto status = rig().Status(kPort).at("printer");
  EXPECT_EQ(collector.serial(), status.at("serial").get<std::uint32_t>());
  const std::string name = std::filesystem::path(platform::HostPath(collector.filePath())).filename().string();
  // rfind with position 0 can match only at the start, so this tests for a prefix. The rest of the
  // name depends on the time and is left open.
  EXPECT_EQ(name.rfind("No" + std::to_string(collector.serial()) + "_PX315_", 0), 0u) << name;
  EXPECT_EQ(FilesIn("C:\\Logs"), std::vector<std::string>{name}) << "no working file is left";
  EXPECT_EQ(progress.steps, 3);

  const auto chunks = SavedChunks(collector.filePath());
  // The order matters as well as the set: the header chunks, every block of the left side, every
  // block of the right side, then the log chunks. The side letter completes the four-character
  // tag.
  std::vector<std::string> expected = {"Cust", "PCDT", "Date", "Vers"};
  for (const char side : {'L', 'R'})
    for (const LogBlock& block : kLogBlocks) expected.push_back(std::string(block.tag) + side);
  for (const char* tag : {"LOGV", "LGDL", "LGDR", "ENDF"}) expected.push_back(tag);
  // This has to stop the test on a mismatch, because the indexes below are taken from expected and
  // would otherwise run past the end of chunks.
  ASSERT_EQ(Tags(chunks), expected);
  EXPECT_EQ(chunks[0].data, (std::vector<std::uint8_t>{'A', 'C', 'M', 'E', '!', 0, 0, 0}));
  // Counted from the end, LOGV is fourth from last, LGDL third and LGDR second, so the indexes
  // hold however many entries kLogBlocks has.
  EXPECT_EQ(std::string(chunks[expected.size() - 4].data.begin(), chunks[expected.size() - 4].data.end()), "LV01");
  for (const auto& [index, side] : {std::pair<std::size_t, const char*>{expected.size() - 3, "left"},
                                    std::pair<std::size_t, const char*>{expected.size() - 2, "right"}}) {
    const std::string log = status.at("log").at(side);
    const auto& data = chunks[index].data;
    // Rounds the log's length up to a multiple of four: 10 becomes 13 / 4 * 4 = 12, and 12 stays
    // 12. The text comparison below leaves the padding out.
    ASSERT_EQ(data.size(), (log.size() + 3) / 4 * 4) << side;
    EXPECT_EQ(std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(log.size())), log) << side;
  }
}

TEST_F(LogCollectionTest, EachFaultGivesItsCodeAndLeavesNoFile) {
  struct Case {
    const char* fault;
    std::int32_t code;
  };
  for (const Case c : {Case{"not-ready", kCollectNotReadyToDrain}, Case{"no-reply", kCollectNoDate},
                       Case{"bad-sum", kCollectBlockChecksum}}) {
    StartPrinter({c.fault});
    CountingProgress progress;
    CLogCollector collector(TheApp(), progress);
    // Each of these faults has a code of its own, so a change that makes the collection fail at a
    // different step shows up here.
    EXPECT_EQ(collector.Collect("C:\\Logs", "", ""), c.code) << c.fault;
    EXPECT_TRUE(FilesIn("C:\\Logs").empty()) << c.fault;
    // The next round starts a printer on the same port, so this one must be gone first.
    ASSERT_TRUE(rig().Stop(kPort));
  }
  // The other faults also end in a failure without a file, and nothing hangs.
  for (const char* fault : {"short-reply", "bad-length", "status-error=40"}) {
    StartPrinter({fault});
    CountingProgress progress;
    CLogCollector collector(TheApp(), progress);
    // Only the sign is checked: failures are negative and success is 0.
    EXPECT_LT(collector.Collect("C:\\Logs", "", ""), 0) << fault;
    EXPECT_TRUE(FilesIn("C:\\Logs").empty()) << fault;
    ASSERT_TRUE(rig().Stop(kPort));
  }
}

TEST_F(LogCollectionTest, DemoModeSavesTheHeaderChunksUnderSerialZero) {
  // No printer is started, so the serial stays 0 and the chunks that need a printer's reply (date,
  // version, blocks and logs) are absent. What remains is written from the PC's side alone.
  TheApp().TakeSwitches({.demo = true});
  CountingProgress progress;
  CLogCollector collector(TheApp(), progress);
  ASSERT_EQ(collector.Collect("C:\\Logs", "", "note"), 0);
  EXPECT_NE(collector.filePath().find("\\No0_PX315_"), std::string::npos);
  EXPECT_EQ(Tags(SavedChunks(collector.filePath())), (std::vector<std::string>{"Comm", "PCDT", "ENDF"}));
}

TEST_F(LogCollectionTest, ACancelledCollectionLeavesNothingBehind) {
  StartPrinter();
  CountingProgress progress;
  progress.cancelAfter = 1;  // after the date and version
  CLogCollector collector(TheApp(), progress);
  // The cancel comes after data has been received, so the collector has to clear away what it has
  // begun as well as return the code.
  EXPECT_EQ(collector.Collect("C:\\Logs", "", ""), kCollectCancelled);
  EXPECT_TRUE(FilesIn("C:\\Logs").empty());
  EXPECT_EQ(CollectMessageFor(kCollectCancelled), 0) << "no message for the user's own cancel";
}

TEST_F(LogCollectionTest, AFolderThatCannotBeWrittenGivesTheFolderMessage) {
  TheApp().TakeSwitches({.demo = true});
  CountingProgress progress;
  CLogCollector collector(TheApp(), progress);
  // Demo mode rules out a printer fault, which leaves the missing folder as the cause of the
  // failure.
  EXPECT_EQ(collector.Collect("C:\\NoSuchFolder", "", ""), kCollectNoChunkFile);
  EXPECT_EQ(CollectMessageFor(kCollectNoChunkFile), 130);
}

TEST(LogPagePath, ABlankComesBeforeEverySixtiethCharacter) {
  EXPECT_EQ(CLog2Page::DisplayPath(std::string(60, 'a')), std::string(60, 'a'));
  EXPECT_EQ(CLog2Page::DisplayPath(std::string(60, 'a') + "b"), std::string(60, 'a') + " b");
  // An inserted blank counts towards the next sixty: the blanks stand at positions 60 and 120 of
  // the result, counted from 0, so the runs are 60, 59 and 11 characters.
  EXPECT_EQ(CLog2Page::DisplayPath(std::string(130, 'a')),
            std::string(60, 'a') + " " + std::string(59, 'a') + " " + std::string(11, 'a'));
}

// Puts the simulated printer on top of the UI test base, so a test can have both a printer and a
// script that works the dialogs.
class LogPagesTest : public testing::SimPrinterFixture<platform::testing::UiTest> {};

TEST_F(LogPagesTest, AFolderIsChosenTheLogIsSavedAndItsNameShown) {
  ASSERT_TRUE(platform::CreateFolders("C:\\Logs"));
  // The list of shell requests is compared as a whole further down, so entries from before must be
  // cleared.
  ui::ResetShellRequests();
  TheApp().TakeSwitches({.demo = true});
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  // Looks the button up afresh on each call, because the state is wanted at the moment a script
  // step runs.
  const auto nextEnabled = [&] { return ui::IsWindowEnabled(ui::GetDlgItem(sheet.hwnd(), ui::ID_WIZNEXT)); };
  // The steps are only queued here and run inside DoModal(), so the script must be complete before
  // that call. The lambdas hold references to sheet, which has to live until DoModal() returns.
  script()
      .Click(1005)
      .Click(ui::ID_WIZNEXT)
      .Then([&] {
        EXPECT_EQ(sheet.ActiveIndex(), 7);
        EXPECT_FALSE(nextEnabled()) << "no folder yet";
      })
      .Click(1023)
      .Cancel()
      .Then([&] { EXPECT_FALSE(nextEnabled()); })
      .Click(1023)
      .ChooseFolder(u"C:\\Logs")
      .Then([&] { EXPECT_TRUE(nextEnabled()); })
      .Type(1024, u"ACME")
      .Click(ui::ID_WIZNEXT)
      .Then([&] {
        EXPECT_EQ(sheet.ActiveIndex(), 8);
        const std::u16string text = ui::GetWindowText(ui::GetDlgItem(sheet.PageHwnd(8), 1042));
        EXPECT_EQ(text.rfind(u"C:\\Logs\\No0_PX315_", 0), 0u);
        EXPECT_NE(text.find(u"\nThe log file has been saved."), std::u16string::npos);
        EXPECT_EQ(ui::ShellOpenRequests(), (std::vector<std::string>{"C:\\Logs\\"})) << "the folder is shown";
      })
      .Click(ui::ID_WIZNEXT)
      .Then([&] { EXPECT_EQ(sheet.ActiveIndex(), 0); })
      .Click(ui::IDCANCEL);
  // Returns only because the script's last click closes the sheet. The checks after it look at
  // what the whole run left behind.
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(FilesIn("C:\\Logs").size(), 1u);
  // The typed customer name gives "Cust". The comment field was left alone, so there is no "Comm"
  // chunk.
  EXPECT_EQ(Tags(testing::ReadChunks(testing::ReadLogFile(
                platform::ReadWholeFile(sheet.GetLogFilePath()).value_or(std::vector<std::uint8_t>{})))),
            (std::vector<std::string>{"Cust", "PCDT", "ENDF"}));
}

TEST_F(LogPagesTest, AFailedCollectionShowsItsMessageAndThePageStays) {
  ASSERT_TRUE(platform::CreateFolders("C:\\Logs"));
  StartPrinter({"no-reply"});
  CKeloSheet sheet(102, {}, 0);
  sheet.SetWizardMode();
  script()
      .Click(1005)
      .Click(ui::ID_WIZNEXT)
      .Click(1023)
      .ChooseFolder(u"C:\\Logs")
      .Click(ui::ID_WIZNEXT)
      .Answer(ui::IDOK)
      .Then([&] {
        // After the message box is answered the user must be able to try again or leave, so the
        // folder page stays and both buttons work again.
        EXPECT_EQ(sheet.ActiveIndex(), 7);
        EXPECT_TRUE(ui::IsWindowEnabled(ui::GetDlgItem(sheet.hwnd(), ui::ID_WIZNEXT)));
        EXPECT_TRUE(ui::IsWindowEnabled(ui::GetDlgItem(sheet.hwnd(), ui::IDCANCEL)));
      })
      .Click(ui::IDCANCEL);
  EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
  // Exactly one box: the failure is reported once, with the collector's code in brackets after the
  // text.
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  EXPECT_NE(script().messageBoxes()[0].text.find(u"Communication Error."), std::u16string::npos);
  EXPECT_NE(script().messageBoxes()[0].text.find(u" (-11)"), std::u16string::npos);
  EXPECT_TRUE(FilesIn("C:\\Logs").empty());
}

}  // namespace
}  // namespace maint
