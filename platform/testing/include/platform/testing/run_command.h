// Other programs run from a test: to the end with their output, or in the
// background; every wait bounded.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

struct CommandResult {
  int exitCode = -1;  // -1: killed at the time-out or by a signal
  std::string out;    // standard output
  std::string err;    // standard error
};

CommandResult RunCommand(const std::vector<std::string>& argv, int timeoutMs = 30000);

class BackgroundProcess {
 public:
  explicit BackgroundProcess(const std::vector<std::string>& argv);
  ~BackgroundProcess();  // kills it when still running
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool started() const { return pid_ > 0; }
  void Signal(int signal);
  // The exit code once it ended within the time-out (-1 for a signal).
  std::optional<int> Wait(int timeoutMs);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// A program of the build: the file `name` in the folder of the running test
// program (the build places programs and tests together).
std::string Tool(const char* name);

}  // namespace platform::testing
