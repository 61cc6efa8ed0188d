// Helper modes of a test binary, run as second processes.
#include "platform/testing/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/files/system_root.h"

// Lets a test start its own binary again as a second process and talk to it. Helpers are
// registered by name during static initialisation; ChildProcess puts the name, the arguments and
// the current system root into the environment and spawns the binary. There the global gtest
// environment finds the name, runs the helper and exits before a test starts. Lines travel back
// through a pipe that the helper sees as descriptor 3, while the parent reads them and waits for
// the exit code, both against a deadline.
extern char** environ;

namespace platform::testing {
namespace {

constexpr const char* kModeVariable = "PX315_TEST_HELPER";
constexpr const char* kArgsVariable = "PX315_TEST_HELPER_ARGS";
constexpr int kLineFd = 3;  // the helper writes its lines here
constexpr char kArgSeparator = '\x1f';

// A function-local static, so that registrations made while other files initialise their globals
// find a constructed map, whatever the order.
std::map<std::string, HelperMain>& Helpers() {
  static std::map<std::string, HelperMain> helpers;
  return helpers;
}

// Runs the helper named in the environment before the first test, then exits.
class HelperEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* mode = std::getenv(kModeVariable);
    // An ordinary test run has no mode set and goes on to its tests.
    if (!mode) return;
    HelperArgs args;
    if (const char* packed = std::getenv(kArgsVariable); packed && *packed) {
      std::string all(packed);
      std::size_t start = 0;
      for (;;) {
        const std::size_t sep = all.find(kArgSeparator, start);
        // On the last piece `sep` is npos, and substr cuts the huge length down to the rest. "a",
        // separator, "b" gives {"a", "b"}; a trailing separator gives an empty last argument.
        args.push_back(all.substr(start, sep - start));
        if (sep == std::string::npos) break;
        start = sep + 1;
      }
    }
    auto it = Helpers().find(mode);
    // 127 tells the parent that no helper has this name, as a shell does for an unknown command.
    const int code = it == Helpers().end() ? 127 : it->second(args);
    // _Exit runs no destructors or exit handlers and need not flush stdio, so buffered output is
    // written first.
    std::fflush(nullptr);
    std::_Exit(code);
  }
};

[[maybe_unused]] ::testing::Environment* const gHelperEnvironment =
    ::testing::AddGlobalTestEnvironment(new HelperEnvironment);

}  // namespace

// Returns a value so that a registration can initialise a global. A second helper of the same name
// replaces the first.
bool RegisterHelper(const char* name, HelperMain main) {
  Helpers()[name] = main;
  return true;
}

void HelperSay(const std::string& line) {
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    // A pipe may take part of the text, so the loop continues from what was written; an error ends
    // it silently.
    const ssize_t n = ::write(kLineFd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

ChildProcess::ChildProcess(const std::string& name, const HelperArgs& args) {
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of other children; the dup2 below gives the helper a
  // copy without that flag.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
  std::string packed;
  for (std::size_t i = 0; i < args.size(); ++i) packed += (i ? std::string(1, kArgSeparator) : "") + args[i];
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    // The mode variable's name is a prefix of the arguments variable's, so one test drops both.
    // Dropping GTEST_ entries keeps the runner's filters, shards and report files from applying to
    // the helper.
    if (entry.starts_with(kModeVariable) || entry.starts_with(kSystemRootVariable) ||
        entry.starts_with("GTEST_"))
      continue;
    env.emplace_back(entry);
  }
  env.push_back(std::string(kModeVariable) + "=" + name);
  env.push_back(std::string(kArgsVariable) + "=" + packed);
  env.push_back(std::string(kSystemRootVariable) + "=" + SystemRoot().string());
  std::vector<char*> envp;
  // Pointers are taken once `env` has its final size; a later push_back could move the strings and
  // leave them dangling.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  char* argv[] = {self.data(), nullptr};  // the helper runs and exits before the first test

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kLineFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);  // the test runner's banner
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  // The parent gives up its write end. Otherwise the pipe would stay open after the helper ends,
  // and ReadLine would see a timeout instead of end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    return;
  }
  pid_ = pid;
  lines_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
  Kill();
  if (lines_ >= 0) ::close(lines_);
}

// Hands out buffered lines first, even with a timeout of 0. Empty means timeout, end of the helper
// or no pipe; a last line without a newline is not returned.
std::optional<std::string> ChildProcess::ReadLine(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (const std::size_t nl = buffered_.find('\n'); nl != std::string::npos) {
      std::string line = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      return line;
    }
    if (lines_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{lines_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which decides whether to
    // stop.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[256];
    const ssize_t n = ::read(lines_, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;  // the helper ended
    // One read may bring several lines or part of one; the rest stays buffered for later calls.
    buffered_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::optional<int> ChildProcess::Wait(int timeoutMs) {
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // waitpid has no timeout of its own, so it is polled every 2 ms. Once reaped, the stored status
  // answers further calls.
  while (!reaped_) {
    const pid_t r = ::waitpid(pid_, &status_, WNOHANG);
    if (r == pid_) {
      reaped_ = true;
      break;
    }
    if (r < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // -1 stands for an end by signal, as after Kill.
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void ChildProcess::Kill() {
  // A reaped pid may already belong to another process, so it must not be signalled again.
  if (pid_ <= 0 || reaped_) return;
  ::kill(pid_, SIGKILL);
  if (::waitpid(pid_, &status_, 0) == pid_) reaped_ = true;
}

}  // namespace platform::testing
