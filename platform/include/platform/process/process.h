// Programs started as processes of the machine, by full path.
//
// A program is named by its shipped name ("rundll32.exe"); its host file is
// the name without ".exe" ("rundll32"), in the same folder. The program is
// always given by its full path (a drive path in the system root, such as
// "C:\Windows\System32\rundll32.exe", or an absolute host path): a relative
// path is refused, so a program is never found by a search or taken from the
// current folder. The child runs on the same machine: it gets the caller's
// environment with the caller's system root (system_root.h).
//
// The command line is one text, as the system hands it over; the child gets
// it split into words (blanks separate words, double quotes group blanks
// into a word and are dropped, backslashes are plain characters).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/wait_forever.h"
#include <vector>

namespace platform {

// The host file name of a shipped program name.
std::string HostProgramFileName(std::string_view shippedName);

// The words of a command line, as the child receives them.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// A started process. Dropping the object does not end the process.
class Process {
 public:
  Process() = default;
  ~Process();
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  // True once the process has ended, waiting at most `timeoutMs` of real
  // time (kWaitForever: until it ends).
  bool Wait(std::uint32_t timeoutMs);
  // Its exit code once ended (-1 when a signal ended it), else nothing.
  std::optional<int> ExitCode() const { return exitCode_; }

 private:
  friend std::optional<Process> StartProcess(std::string_view, std::string_view, std::string_view);
  explicit Process(pid_t pid) : pid_(pid) {}
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};


// Starts `applicationPath` with `commandLine` in `currentFolder` (empty: the
// caller's). Nothing, with the thread's last error set, when the path is
// refused (ERROR_INVALID_PARAMETER), the program is missing or cannot be run
// (ERROR_FILE_NOT_FOUND), or the folder is missing (ERROR_DIRECTORY).
std::optional<Process> StartProcess(std::string_view applicationPath, std::string_view commandLine,
                                    std::string_view currentFolder);

}  // namespace platform
