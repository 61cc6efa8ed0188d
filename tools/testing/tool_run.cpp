// A tool run in a child process with its two output streams captured.
#include "tool_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

// Starts a program with posix_spawn and collects its two output streams through pipes until both
// are closed or the deadline passes. RunTool builds the argument and environment lists first, then
// the pipes, and shuts its own write ends once the child is started. The poll loop also decides
// when to send the interrupt signal. The exit status is read at the end, after a tool that ran out
// of time has been killed.
extern char** environ;

namespace px::testing {
namespace {

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) read = fds[0], write = fds[1];
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (read >= 0) ::close(read);
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
};

// How often a tool that may be interrupted is watched.
constexpr long kWatchMs = 20;

std::string NameOf(std::string_view entry) { return std::string(entry.substr(0, entry.find('='))); }

}  // namespace

ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, const ToolRunOptions& options) {
  ToolRun run;
  const std::string tool = program.find('/') == std::string::npos ? PX_TOOL_FOLDER + program : program;
  // A limited address space is set by the shell that then becomes the tool.
  const std::string path = options.addressSpaceMiB ? "/bin/sh" : tool;
  // With a limit, the shell gets the script, the tool as $0 and the tool's own arguments as $@.
  // "ulimit -v" counts in KiB, so 512 MiB becomes 524288.
  std::vector<std::string> argStrings{path};
  if (options.addressSpaceMiB)
    argStrings.insert(argStrings.end(), {"-c", "ulimit -v " + std::to_string(options.addressSpaceMiB * 1024) +
                                                   " && exec \"$0\" \"$@\"", tool});
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argStrings, which must not change until posix_spawn has returned.
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    // An inherited variable that the options set again is left out, so the tool does not get two
    // values for it.
    for (const std::string& extra : options.environment) replaced |= NameOf(extra) == NameOf(*e);
    if (!replaced) envStrings.emplace_back(*e);
  }
  envStrings.insert(envStrings.end(), options.environment.begin(), options.environment.end());
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  Pipe out, err;
  if (out.read < 0 || err.read < 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
  if (!options.workingFolder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, the reads below would not reach end of file and the loop
  // would run to the deadline.
  out.CloseWrite();
  err.CloseWrite();
  if (spawned != 0) {
    run.err = "cannot start " + path + ": " + std::strerror(spawned);
    return run;
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
  while (out.read >= 0 || err.read >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      break;
    }
    if (options.interruptWhen && !run.interrupted && options.interruptWhen()) {
      ::kill(pid, options.interruptSignal);
      run.interrupted = true;
    }
    // The condition has no event that wakes poll, so until it holds the wait is cut to kWatchMs;
    // afterwards poll may sleep for the whole time left.
    const bool watching = options.interruptWhen && !run.interrupted;
    // A closed stream has descriptor -1, which poll skips. Serving both streams in one loop keeps
    // the tool from blocking on one full pipe while the other is read.
    pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(watching ? std::min<long>(left.count(), kWatchMs) : left.count())) < 0) break;
    Pipe* pipes[2] = {&out, &err};
    std::string* texts[2] = {&run.out, &run.err};
    for (int i = 0; i < 2; ++i) {
      if (pipes[i]->read < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char chunk[4096];
      const ssize_t n = ::read(pipes[i]->read, chunk, sizeof chunk);
      if (n <= 0) pipes[i]->CloseRead();
      else texts[i]->append(chunk, static_cast<std::size_t>(n));
    }
  }
  // The kill comes before waitpid, which would otherwise wait for a tool that may not end. The
  // status is then ignored, so exitCode stays -1.
  if (run.timedOut) ::kill(pid, SIGKILL);
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid && !run.timedOut) {
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  }
  return run;
}

}  // namespace px::testing
