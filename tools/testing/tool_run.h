// Runs a command-line tool in a process of its own, as a user does, and
// collects its exit code and output; bounded by a time-out.
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace px::testing {

struct ToolRunOptions {
  std::string workingFolder;             // empty: the test's own
  std::vector<std::string> environment;  // "NAME=value" entries set on top of the test's
  int timeoutMs = 60000;
  // The address space the tool may take (ulimit -v), in MiB; 0: no limit.
  std::uint64_t addressSpaceMiB = 0;
  // Asked every 20 ms while the tool runs; the first time it holds, the
  // tool gets `interruptSignal` (as from Ctrl-C).
  std::function<bool()> interruptWhen;
  int interruptSignal = SIGINT;
};

struct ToolRun {
  int exitCode = -1;  // -1 when the tool did not exit by itself (signal, time-out)
  bool timedOut = false;
  bool interrupted = false;  // interruptWhen held and the signal was sent
  int signal = 0;            // the signal that ended the tool, if one did
  std::string out, err;
};

// Runs `program` (a path, or a tool name looked up in the build's tool
// folder) with `args`; standard input is empty.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args,
                const ToolRunOptions& options = {});

}  // namespace px::testing
