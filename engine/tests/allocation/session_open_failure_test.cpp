// A session's open that runs out of memory or cannot start a worker thread:
// the open returns the no-memory code, no thread of the session is left
// running, and the next session prints as if nothing had happened.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "default_blocks.h"
#include "engine_codes/session_codes.h"
#include "engine_threads.h"
#include "k315imgprcs2.h"
#include "page_printer.h"
#include "platform/modules/module_location.h"
#include "platform/testing/failing_allocations.h"
#include "platform/testing/failing_thread_starts.h"
#include "platform/testing/platform_fixture.h"
#include "spool_capture.h"

namespace engine {
namespace {

using testing::SpoolCapture;

constexpr std::int32_t kWidth = 96;

// The threads of this process.
std::size_t ProcessThreads() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// The threads of this process once those joined have left the system's list
// (a joined thread is listed a moment longer), waiting at most two seconds
// for `expected`.
std::size_t SettledProcessThreads(std::size_t expected) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::size_t count = ProcessThreads();
  while (count != expected && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    count = ProcessThreads();
  }
  return count;
}

class SessionOpenFailureTest : public platform::testing::PlatformTest {
 protected:
  SessionOpenFailureTest() {
    platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER);
    testing::SetWhite(settings_, 2);
    settings_.white.highlightLevel = 100;
  }
  ~SessionOpenFailureTest() override { unsetenv(kEngineThreadsVariable); }

  // Opens sessions with `Failure(0)`, `Failure(1)`, ... in force until one
  // opens; each failed open returns the no-memory code and leaves as many
  // threads as there were. The failure points met.
  template <class Failure>
  long FailEachPoint(const std::string& what) {
    const std::size_t threadsBefore = SettledProcessThreads(1);
    for (long point = 0;; ++point) {
      SpoolCapture spool;
      std::int32_t error = 0;
      intptr_t handle = -1;
      bool struck = false;
      {
        const Failure failure(point);
        handle = OpenVLImgProcessParam2(&job_, &settings_, kWidth, spool.user(), SpoolCapture::callback(), &error);
        struck = failure.struck();
      }
      const std::string at = what + " " + std::to_string(point);
      if (!struck) {
        EXPECT_NE(handle, -1) << at;
        EXPECT_EQ(CloseVLImgProcessParam2(handle), 0) << at;
        return point;
      }
      EXPECT_EQ(handle, -1) << at;
      EXPECT_EQ(error, kSessionNoMemory) << at;
      const std::size_t threadsAfter = SettledProcessThreads(threadsBefore);
      EXPECT_EQ(threadsAfter, threadsBefore) << at;
      if (handle != -1 || threadsAfter != threadsBefore) return point;
    }
  }

  // The job of a small page with white and highlight, printed on a thread
  // of its own (the diffusion's random starts are drawn per thread, from the
  // same state on every new thread).
  std::vector<std::uint8_t> PrintPage() {
    std::vector<std::uint8_t> job;
    std::thread([&] { job = PrintPageOnThisThread(); }).join();
    return job;
  }
  std::vector<std::uint8_t> PrintPageOnThisThread() {
    testing::RgbImage image{kWidth, 40, {}};
    for (std::int32_t y = 0; y < image.height; ++y)
      for (std::int32_t x = 0; x < image.width; ++x)
        for (std::int32_t c = 0; c < 3; ++c) image.pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * (c + 3)) % 256));
    SpoolCapture spool;
    EXPECT_TRUE(testing::PrintRgbPage(image, job_, settings_, 16, spool).ok());
    return spool.job();
  }

  ImgProcessJob job_ = testing::DefaultJob();
  ImgProcessSettings settings_ = testing::DefaultSettings();
};

// Each failure point of an open in turn, with every thread count: the
// failing allocations (as many as the open makes) and the failing thread
// starts (one per thread beside the caller).
TEST_F(SessionOpenFailureTest, EveryFailurePointReturnsNoMemoryAndLeavesNoThread) {
  struct Case {
    std::int32_t threads;
    long threadStarts;  // the thread starts of one open
  };
  const std::vector<std::uint8_t> expected = PrintPage();
  for (const Case c : {Case{1, 0}, Case{2, 1}, Case{8, 7}}) {
    const std::string threads = std::to_string(c.threads);
    setenv(kEngineThreadsVariable, threads.c_str(), 1);
    EXPECT_GT(FailEachPoint<platform::testing::AllocationFailure>(threads + " threads, allocation"), 0);
    EXPECT_EQ(FailEachPoint<platform::testing::ThreadStartFailure>(threads + " threads, thread start"),
              c.threadStarts);
    EXPECT_EQ(PrintPage(), expected) << threads << " threads: the page after the failures";
  }
}

}  // namespace
}  // namespace engine
