// Second processes for tests that cross processes.
//
// A test binary registers helper modes with PX_TEST_HELPER(name); a test
// starts one with ChildProcess, which runs the same binary again with the
// mode chosen through the environment (the helper runs before any test and
// exits with its result). The child gets the parent's system root. It can
// report progress to the parent through HelperSay, and the parent reads the
// lines with a time-out, so no test hangs on a child that went wrong.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

using HelperArgs = std::vector<std::string>;
using HelperMain = int (*)(const HelperArgs& args);

// Registers a helper mode; returns true (for use in a static initialiser).
bool RegisterHelper(const char* name, HelperMain main);

#define PX_TEST_HELPER(name)                                                      \
  static int name##_HelperMain(const ::platform::testing::HelperArgs& args);     \
  [[maybe_unused]] static const bool name##_helperRegistered =                   \
      ::platform::testing::RegisterHelper(#name, &name##_HelperMain);            \
  static int name##_HelperMain([[maybe_unused]] const ::platform::testing::HelperArgs& args)

// Inside a helper: sends one line to the parent.
void HelperSay(const std::string& line);

class ChildProcess {
 public:
  // Starts the helper `name` with `args`; started() tells whether it worked.
  ChildProcess(const std::string& name, const HelperArgs& args = {});
  ~ChildProcess();  // kills a child still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The next line the helper said, or nothing when none came in time or the
  // helper ended.
  std::optional<std::string> ReadLine(int timeoutMs);
  // The exit code once the child ended within the time-out (-1 when it was
  // killed by a signal), else nothing.
  std::optional<int> Wait(int timeoutMs);
  void Kill();

 private:
  pid_t pid_ = -1;
  int lines_ = -1;  // read end of the helper's line pipe
  std::string buffered_;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace platform::testing
