// The companion's loop in a process of its own, against writers in others:
// the driver's messages (the rendering plug-in's writer, and px-print with a
// failing job), hand-overs, request files of any size or content, the
// terminal event, a second companion and a companion that is killed. Every
// wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "companion/request_loop.h"
#include "handover_fixture.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/files/windows_path.h"
#include "platform/machine/machine_facts.h"
#include "platform/objects/named_objects.h"
#include "platform/process/process.h"
#include "platform/testing/helper_process.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_script.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/messages.h"
#include "platform/ui/ui_mode.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "report/companion_channel.h"

namespace companion {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using namespace std::chrono_literals;
using namespace companion::testing;
using platform::testing::ChildProcess;
using platform::testing::HelperSay;

std::u16string FromUtf8(const std::string& s) { return platform::Utf8ToUtf16(s).value_or(u"?"); }
std::string ToUtf8(const std::u16string& s) { return platform::Utf16ToUtf8(s).value_or("?"); }

// The companion, headless, with the user's actions given as arguments:
// "say" (the last message box's text, a line break written "\\n"), "dialog" (the text of the message
// dialog in front), "ok" (the box's OK), "click:ID", "choose:PATH",
// "cancel", "wait:PATH" (until the file exists, at most 30 s). The first
// argument is the viewer library's folder.
PX_TEST_HELPER(CompanionLoop) {
  ui::SetUiMode(ui::UiMode::Headless);
  platform::testing::UiScript script;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& step = args[i];
    const std::size_t colon = step.find(':');
    const std::string what = step.substr(0, colon);
    const std::string value = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    if (what == "say")
      script.Then([&script] {
        std::string text = ToUtf8(script.messageBoxes().back().text);
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
          text.replace(at, 1, "\\n");
        HelperSay("box " + text);
      });
    else if (what == "dialog")
      script.Then([] { HelperSay("dialog " + ToUtf8(ui::GetDlgItemText(ui::input::FrontWindow(), 1000))); });
    else if (what == "ok")
      script.Answer(ui::IDOK);
    else if (what == "click")
      script.Click(std::stoi(value));
    else if (what == "choose")
      script.ChooseFile(FromUtf8(value));
    else if (what == "cancel")
      script.Cancel();
    else if (what == "wait")
      script.Then([value] {
        for (int tick = 0; tick < 3000 && !platform::FileExists(value); ++tick) std::this_thread::sleep_for(10ms);
      });
  }
  const LoopEnd end = RunRequestLoop(HandOverSetup{args.empty() ? std::string() : args[0]});
  HelperSay("end problems " + std::to_string(script.problems().size()) + " steps left " +
            std::to_string(script.remaining()));
  return static_cast<int>(end);
}

std::string RequestFile() {
  return platform::KnownFolderPath(platform::KnownFolder::Windows) + "\\" + driver::kCompanionRequestFile;
}

class RequestLoopTest : public platform::testing::PlatformTest {
 protected:
  RequestLoopTest() {
    ResetViewerNotes();
    platform::SetSystemVersion({10, 0});
    render::SetCompanionWaits({5000, 5000, 20000, 50});
  }
  ~RequestLoopTest() override { render::SetCompanionWaits({}); }

  // Starts the companion and waits (bounded) until it serves the channel.
  std::unique_ptr<ChildProcess> StartCompanion(std::vector<std::string> steps,
                                               const std::string& viewerFolder = PX_FAKE_VIEWER_FOLDER) {
    steps.insert(steps.begin(), viewerFolder);
    auto child = std::make_unique<ChildProcess>("CompanionLoop", steps);
    EXPECT_TRUE(child->started());
    EXPECT_TRUE(WaitUntilRunning());
    return child;
  }
  static bool WaitUntilRunning() {
    for (int i = 0; i < 500; ++i) {
      if (platform::OpenNamedMutex(driver::kCompanionResidentMutexName).object.valid() &&
          platform::OpenNamedEvent(driver::kCompanionAnswerEventName).object.valid())
        return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  static void Signal(const char* eventName) {
    auto event = platform::CreateNamedEvent(eventName, platform::EventReset::Manual, false);
    ASSERT_TRUE(event.object.valid());
    platform::SetNamedEvent(event.object);
  }
  static bool IsSet(const char* eventName) {
    auto event = platform::OpenNamedEvent(eventName);
    return event.object.valid() &&
           platform::WaitForObject(event.object, 0).status == platform::WaitStatus::Signalled;
  }
  // A writer of any bytes (none: no request file): writes them under the
  // communication mutex, signals and waits for the answer.
  static bool Exchange(const std::optional<std::vector<std::uint8_t>>& bytes, std::uint32_t answerMs = 10000) {
    auto fileMutex = platform::CreateNamedMutex(driver::kCompanionMutexName, false);
    auto message = platform::CreateNamedEvent(driver::kCompanionMessageEventName, platform::EventReset::Manual, false);
    auto answer = platform::CreateNamedEvent(driver::kCompanionAnswerEventName, platform::EventReset::Manual, false);
    platform::ResetNamedEvent(answer.object);
    if (platform::WaitForObject(fileMutex.object, 5000).status != platform::WaitStatus::Signalled) return false;
    if (bytes)
      platform::WriteWholeFile(RequestFile(), *bytes);
    else
      platform::DeleteFile(RequestFile());
    platform::ReleaseNamedMutex(fileMutex.object);
    platform::SetNamedEvent(message.object);
    const bool answered = platform::WaitForObject(answer.object, answerMs).status == platform::WaitStatus::Signalled;
    platform::ResetNamedEvent(answer.object);
    return answered;
  }
  static std::vector<std::uint8_t> Bytes(const driver::CompanionRequest& record) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
    return std::vector<std::uint8_t>(p, p + sizeof record);
  }
  static std::vector<std::uint8_t> Message(std::int32_t kind, const std::string& text) {
    driver::CompanionRequest record{};
    record.kind = kind;
    std::memcpy(record.text, text.data(), std::min(text.size(), sizeof record.text));
    return Bytes(record);
  }
  static void Stop(ChildProcess& companion) {
    Signal(driver::kCompanionTerminalEventName);
    EXPECT_EQ(companion.ReadLine(10000), "end problems 0 steps left 0");
    EXPECT_EQ(companion.Wait(10000), static_cast<int>(LoopEnd::Stopped));
  }
};

TEST_F(RequestLoopTest, TheDriversMessageWaitsUntilTheUserClosesIt) {
  const std::string go = (root() / "go").string();
  auto companion = StartCompanion({"say", "wait:" + go, "ok"});
  auto sent = std::async(std::launch::async, [] { return render::SendToCompanion(u"Platen Size Error(-422)"); });
  EXPECT_EQ(companion->ReadLine(10000), "box Platen Size Error(-422)");
  EXPECT_EQ(sent.wait_for(300ms), std::future_status::timeout) << "the driver waits while the box is open";
  std::ofstream(go).put('x');
  ASSERT_EQ(sent.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(sent.get(), render::CompanionResult::Delivered);
  Stop(*companion);
}

// Request files of any size and content: one record's worth is read and
// dispatched, what cannot be is a clear error, and a handed-over file
// outside the hand-over folder, or a link in it, is kept and the user told
// that it was not deleted.
TEST_F(RequestLoopTest, RequestFilesOfAnySizeOrContentAreReadOrGetAClearError) {
  SetViewerAnswer("2 1");  // a preview closed without Save
  const std::string precious = Documents("precious.vlp");
  ASSERT_TRUE(platform::WriteWholeFile(precious, std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  HandOverFile();  // the folder exists
  const fs::path link = root() / "c/ProgramData/Quorvex/HandOver/link.vlp";
  fs::create_symlink(platform::HostPath(precious), link);
  const auto withTail = [](std::vector<std::uint8_t> bytes, std::size_t tail) {
    bytes.resize(bytes.size() + tail, 0xEE);
    return bytes;
  };
  const std::string disconnected = "Printer Disconnected(-410)";
  const std::string linked = std::string(driver::kHandOverFolder) + "\\link.vlp";
  const std::string notDeleted = "dialog " + Texts(precious).textDeleteFailed;
  const struct {
    const char* what;
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string shown;  // what the companion says: "box TEXT" or "dialog TEXT"
  } cases[] = {
      {"no request file", std::nullopt, "box Vista Data Error"},
      {"an empty file", std::vector<std::uint8_t>{}, "box Vista Data Error"},
      {"a kind cut short", std::vector<std::uint8_t>{1, 0, 0}, "box Vista Data Error"},
      {"kind 7", Message(7, "hello"), "box Vista Data Error"},
      {"a message and one byte more", withTail(Message(1, disconnected), 1), "box " + disconnected},
      {"a message and a megabyte more", withTail(Message(1, disconnected), 1 << 20), "box " + disconnected},
      {"a megabyte of 0xFF", std::vector<std::uint8_t>(1 << 20, 0xFF), "box Vista Data Error"},
      {"a message filling the record", Message(1, std::string(2020, 'm')), "box " + std::string(2020, 'm')},
      {"a hand-over whose path fills the record", Message(2, std::string(2020, 'p')), "dialog Vista Data Error"},
      {"a hand-over of the user's own file", Bytes(HandOverRecord(2, Texts(precious))), notDeleted},
      {"a hand-over of a link in the folder", Bytes(HandOverRecord(2, Texts(linked))), notDeleted},
  };
  std::vector<std::string> steps;
  for (const auto& c : cases) {
    const bool box = c.shown.starts_with("box ");
    steps.push_back(box ? "say" : "dialog");
    steps.push_back(box ? "ok" : "click:1");
  }
  auto companion = StartCompanion(steps);
  for (const auto& c : cases) {
    EXPECT_TRUE(Exchange(c.bytes)) << c.what;
    EXPECT_EQ(companion->ReadLine(5000), c.shown) << c.what;
  }
  EXPECT_EQ(Contents(precious), "keep") << "a file outside the hand-over folder is never deleted";
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ViewerCalls().size(), 2u);
  Stop(*companion);
}

TEST_F(RequestLoopTest, TheTerminalEventAloneEndsTheLoopWithoutReadingTheFile) {
  auto companion = StartCompanion({});
  ASSERT_TRUE(platform::WriteWholeFile(RequestFile(), Message(7, "never read")));
  Stop(*companion);  // a box would have been a problem: the script has no step for it
  EXPECT_FALSE(platform::OpenNamedMutex(driver::kCompanionResidentMutexName).object.valid())
      << "writers see the companion gone";
}

TEST_F(RequestLoopTest, ARequestSignalledWithTheTerminalEventIsHandledFirst) {
  const std::string go = (root() / "go").string();
  auto companion = StartCompanion({"say", "wait:" + go, "ok", "say", "ok"});
  auto first = std::async(std::launch::async, [] { return Exchange(Message(1, "Printer Disconnected(-410)"), 20000); });
  EXPECT_EQ(companion->ReadLine(10000), "box Printer Disconnected(-410)");
  // While that box is open, the next request and the terminal event arrive
  // together; the loop finds both set when it waits again.
  ASSERT_TRUE(platform::WriteWholeFile(RequestFile(), Message(1, "Spooler Error(-401)")));
  Signal(driver::kCompanionTerminalEventName);
  Signal(driver::kCompanionMessageEventName);
  std::ofstream(go).put('x');
  EXPECT_TRUE(first.get());
  EXPECT_EQ(companion->ReadLine(10000), "box Spooler Error(-401)");
  EXPECT_EQ(companion->ReadLine(10000), "end problems 0 steps left 0");
  EXPECT_EQ(companion->Wait(10000), static_cast<int>(LoopEnd::Stopped));
}

TEST_F(RequestLoopTest, ASecondCompanionQuitsWithoutDisturbingTheFirst) {
  auto first = StartCompanion({"say", "ok"});
  Signal(driver::kCompanionAnswerEventName);  // a state the second one must leave alone
  auto second = platform::StartProcess(std::string(PX_BIN_FOLDER) + "pxmsg", "pxmsg", "");
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->Wait(10000));
  EXPECT_EQ(second->ExitCode(), 0);
  EXPECT_TRUE(IsSet(driver::kCompanionAnswerEventName));
  EXPECT_FALSE(IsSet(driver::kCompanionTerminalEventName));
  EXPECT_EQ(render::SendToCompanion(u"Internal Error(-701)"), render::CompanionResult::Delivered);
  EXPECT_EQ(first->ReadLine(5000), "box Internal Error(-701)");
  Stop(*first);
}

// pxmsg itself, headless: a box nobody can answer closes at once, and the
// writer gets its answer, also for a request file longer than a record; a
// hand-over of the user's own file leaves it; the terminal event ends it.
TEST_F(RequestLoopTest, ThePxmsgProgramServesTheChannelUntilItsTerminalEvent) {
  const std::string precious = Documents("precious.vlp");
  ASSERT_TRUE(platform::WriteWholeFile(precious, std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  setenv("PX315_UI", "headless", 1);
  auto pxmsg = platform::StartProcess(std::string(PX_BIN_FOLDER) + "pxmsg", "pxmsg", "");
  unsetenv("PX315_UI");
  ASSERT_TRUE(pxmsg);
  ASSERT_TRUE(WaitUntilRunning());
  EXPECT_TRUE(Exchange(std::nullopt));
  EXPECT_TRUE(Exchange(Message(1, "Printer Disconnected(-410)")));
  std::vector<std::uint8_t> longer = Message(1, "Printer Disconnected(-410)");
  longer.resize(longer.size() + 4096, 0xEE);
  EXPECT_TRUE(Exchange(longer));
  EXPECT_TRUE(Exchange(Bytes(HandOverRecord(2, Texts(precious))), 20000));
  EXPECT_EQ(Contents(precious), "keep");
  Signal(driver::kCompanionTerminalEventName);
  ASSERT_TRUE(pxmsg->Wait(10000));
  EXPECT_EQ(pxmsg->ExitCode(), 0);
}

TEST_F(RequestLoopTest, AHandOverRequestPreviewsTheFileAndSavesItUnderTheChosenName) {
  const std::string file = HandOverFile();
  auto companion = StartCompanion({"choose:" + Documents("report.vlp")});
  EXPECT_TRUE(Exchange(Bytes(HandOverRecord(3, Texts(file))), 20000));
  EXPECT_EQ(ViewerCalls(), std::vector<std::string>{"_PXQuick315@4 1 1 " + file});
  EXPECT_EQ(Contents(Documents("report.vlp")), kPrintData);
  EXPECT_FALSE(platform::FileExists(file));
  Stop(*companion);
}

// px-print as its own process: a job whose driver folder lacks a colour
// table fails, and the driver's message reaches the companion.
class FailingPrintTest : public RequestLoopTest {
 protected:
  void SetUp() override {
    auto install = platform::StartProcess(std::string(PX_BIN_FOLDER) + "px-print", "px-print --install-driver", "");
    ASSERT_TRUE(install && install->Wait(60000));
    ASSERT_EQ(install->ExitCode(), 0);
    fs::remove(root() / "c/Windows/System32/spool/drivers/x64/3/K315N_WCMYK.vll");
  }
  std::optional<platform::Process> Print() {
    return platform::StartProcess(std::string(PX_BIN_FOLDER) + "px-print",
                                  "px-print " + std::string(PX_SAMPLE_IMAGES) + "chelsea.png " + (root() / "out.vlp").string(), "");
  }
};

TEST_F(FailingPrintTest, TheMessageShowsThroughTheCompanionAndTheDriverWaitsForTheUser) {
  const std::string go = (root() / "go").string();
  auto companion = StartCompanion({"say", "wait:" + go, "ok"});
  auto print = Print();
  ASSERT_TRUE(print);
  EXPECT_EQ(companion->ReadLine(60000), "box Internal Error(-701)");
  EXPECT_FALSE(print->Wait(300)) << "the driver waits while the box is open";
  std::ofstream(go).put('x');
  ASSERT_TRUE(print->Wait(30000));
  EXPECT_EQ(print->ExitCode(), 1);
  Stop(*companion);
}

TEST_F(FailingPrintTest, ACompanionKilledWhileTheMessageIsOpenDoesNotHoldTheDriver) {
  auto companion = StartCompanion({"say", "wait:" + (root() / "never").string(), "ok"});
  auto print = Print();
  ASSERT_TRUE(print);
  EXPECT_EQ(companion->ReadLine(60000), "box Internal Error(-701)");
  companion->Kill();
  ASSERT_TRUE(print->Wait(15000)) << "the driver's wait ends with the companion";
  EXPECT_EQ(print->ExitCode(), 1);
}

}  // namespace
}  // namespace companion
