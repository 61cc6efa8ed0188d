// The companion's loop while memory runs out: each allocation of a request
// (a driver's message, a hand-over) fails in turn, once and from there on
// (until the request is answered, at most 0.3 s). The sender is answered
// every time, the loop goes on, and it serves the next request as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "companion/request_loop.h"
#include "handover_fixture.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/objects/named_objects.h"
#include "platform/testing/failing_allocations.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_script.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/ui_mode.h"

namespace companion {
namespace {

using namespace std::chrono_literals;
using namespace companion::testing;
using platform::testing::ProcessAllocationFailure;

#if defined(__SANITIZE_ADDRESS__)
constexpr long kMostPoints = 50;  // per kind of failure; the sanitizer's build is slower
#else
constexpr long kMostPoints = 120;
#endif
constexpr std::uint32_t kAnswerMs = 10000;
constexpr std::uint32_t kMemoryBackMs = 300;  // a failure from there on lasts at most so long

std::vector<std::uint8_t> Bytes(const driver::CompanionRequest& record) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
  return std::vector<std::uint8_t>(p, p + sizeof record);
}

std::vector<std::uint8_t> Message(const std::string& text) {
  driver::CompanionRequest record{};
  record.kind = static_cast<std::int32_t>(driver::CompanionRequestKind::Message);
  std::memcpy(record.text, text.data(), std::min(text.size(), sizeof record.text));
  return Bytes(record);
}

// The companion's loop on a thread of its own, the only one whose
// allocations fail: the test's thread is spared. Its message boxes close
// by themselves (the script has no steps); the script notes them.
class RequestLoopMemoryTest : public platform::testing::PlatformTest {
 protected:
  RequestLoopMemoryTest() {
    platform::ui::SetUiMode(platform::ui::UiMode::Headless);
    ResetViewerNotes();
    SetViewerAnswer("2 1");  // a preview closed without Save: the file is deleted
    fileMutex_ = platform::CreateNamedMutex(driver::kCompanionMutexName, false).object;
    message_ = platform::CreateNamedEvent(driver::kCompanionMessageEventName, platform::EventReset::Manual, false).object;
    answer_ = platform::CreateNamedEvent(driver::kCompanionAnswerEventName, platform::EventReset::Manual, false).object;
    loop_ = std::thread([this] { end_ = RunRequestLoop(HandOverSetup{PX_FAKE_VIEWER_FOLDER}); });
    for (int i = 0; i < 500 && !platform::OpenNamedMutex(driver::kCompanionResidentMutexName).object.valid(); ++i)
      std::this_thread::sleep_for(10ms);
  }
  ~RequestLoopMemoryTest() override {
    auto terminal =
        platform::CreateNamedEvent(driver::kCompanionTerminalEventName, platform::EventReset::Manual, false).object;
    platform::SetNamedEvent(terminal);
    loop_.join();
    EXPECT_EQ(end_, LoopEnd::Stopped);
  }

  // Writes the request under the channel's mutex and signals it.
  bool Send(const std::vector<std::uint8_t>& bytes) {
    platform::ResetNamedEvent(answer_);
    if (platform::WaitForObject(fileMutex_, 5000).status != platform::WaitStatus::Signalled) return false;
    const std::string request =
        platform::KnownFolderPath(platform::KnownFolder::Windows) + "\\" + driver::kCompanionRequestFile;
    const bool written = platform::WriteWholeFile(request, bytes);
    platform::ReleaseNamedMutex(fileMutex_);
    if (written) platform::SetNamedEvent(message_);
    return written;
  }
  bool Answered(std::uint32_t ms) {
    return platform::WaitForObject(answer_, ms).status == platform::WaitStatus::Signalled;
  }
  bool Exchange(const std::vector<std::uint8_t>& bytes) { return Send(bytes) && Answered(kAnswerMs); }

  std::string LastBox() const {
    return script_.messageBoxes().empty()
               ? std::string()
               : platform::Utf16ToUtf8(script_.messageBoxes().back().text).value_or("?");
  }

  // Fails each allocation of the request made by `request` in turn (every
  // Nth when there are more than kMostPoints), once and from there on; after
  // each, the next message is shown. Returns the request's allocations.
  std::uint64_t FailEachAllocation(const std::function<std::vector<std::uint8_t>()>& request) {
    std::uint64_t allocations = 0;
    {
      const ProcessAllocationFailure counting(-1, false);
      EXPECT_TRUE(Exchange(request()));
      allocations = counting.counted();
    }
    const std::uint64_t step = std::max<std::uint64_t>(1, allocations / kMostPoints);
    int next = 0;
    for (const bool fromThereOn : {false, true}) {
      for (std::uint64_t at = fromThereOn ? step / 2 : 0; at < allocations; at += step) {
        const std::string what = std::to_string(at) + (fromThereOn ? " on" : " once");
        const std::vector<std::uint8_t> bytes = request();
        bool answered = false;
        {
          // Memory that stays out from the wait on lets the loop see no
          // request at all: the sender is answered once memory is back.
          const ProcessAllocationFailure failure(static_cast<long>(at), fromThereOn);
          answered = Send(bytes) && Answered(fromThereOn ? kMemoryBackMs : kAnswerMs);
        }
        answered = answered || Answered(kAnswerMs);
        EXPECT_TRUE(answered) << "allocation " << what << ": the sender was not answered";
        const std::string text = "Printer Disconnected(-410) " + std::to_string(++next);
        EXPECT_TRUE(Exchange(Message(text))) << "allocation " << what << ": the next request was not answered";
        EXPECT_EQ(LastBox(), text) << "allocation " << what;
        if (::testing::Test::HasFailure()) return allocations;
      }
    }
    return allocations;
  }

  const platform::testing::SparedThread spared_;
  platform::testing::UiScript script_;
  platform::NamedObject fileMutex_, message_, answer_;
  LoopEnd end_ = LoopEnd::ChannelFailed;
  std::thread loop_;
};

TEST_F(RequestLoopMemoryTest, EveryFailedAllocationOfAMessageIsAnsweredAndTheLoopGoesOn) {
  EXPECT_GT(FailEachAllocation([] { return Message("Platen Size Error(-422)"); }), 0u);
  script_.TakeProblems();  // boxes closed by themselves
}

TEST_F(RequestLoopMemoryTest, EveryFailedAllocationOfAHandOverIsAnsweredAndTheLoopGoesOn) {
  EXPECT_GT(FailEachAllocation([] { return Bytes(HandOverRecord(2, Texts(HandOverFile()))); }), 0u);
  script_.TakeProblems();
}

}  // namespace
}  // namespace companion
