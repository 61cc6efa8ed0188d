// Processes started by full path with posix_spawn, waited for with a time-out.
#include "platform/process/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/base/last_error.h"
#include "platform/files/system_root.h"
#include "platform/files/windows_path.h"

// Turns a program path, a command line and a folder into a running child, and returns an object
// that holds its pid until the exit status is collected. StartProcess refuses a bad path or folder
// before it builds the argument and environment arrays and spawns; each refusal sets the last
// error. Wait collects the exit status and keeps it, because the kernel hands out a child's status
// once. The destructor makes a last try that does not block.
extern char** environ;

namespace platform {
namespace {

// A name of just ".exe" does not count, so cutting the ending off cannot leave an empty name.
bool EndsWithExe(std::string_view name) {
  return name.size() > 4 && EqualsIgnoreCase(name.substr(name.size() - 4), ".exe");
}

// The host file of a program path, or nothing for a refused path.
std::optional<std::filesystem::path> HostProgramPath(std::string_view applicationPath) {
  if (!IsDrivePath(applicationPath) && (applicationPath.empty() || applicationPath.front() != '/'))
    return std::nullopt;
  // For "/opt/app/Tool.exe" the cut is 8, which gives the folder "/opt/app/" and the name
  // "Tool.exe". With no separator the cut is npos, and npos + 1 wraps to 0: the whole path is the
  // name.
  const std::size_t cut = applicationPath.find_last_of("/\\");
  const std::string_view name = applicationPath.substr(cut + 1);
  if (name.empty()) return std::nullopt;
  const std::filesystem::path folder = HostPath(applicationPath.substr(0, cut + 1));
  return folder / HostProgramFileName(name);
}

// The caller's environment with the system root set to the caller's root.
std::vector<std::string> ChildEnvironment() {
  const std::string rootEntry = std::string(kSystemRootVariable) + "=" + SystemRoot().string();
  std::vector<std::string> env;
  // Counts the '=' too, so a variable whose name merely begins with this one is kept.
  const std::size_t nameLength = std::strlen(kSystemRootVariable) + 1;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, rootEntry.c_str(), nameLength) != 0) env.emplace_back(*e);
  env.push_back(rootEntry);
  return env;
}

// The pointers lead into `texts`, which must outlive them unchanged; the closing null marks the
// end for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (std::string& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

std::string HostProgramFileName(std::string_view shippedName) {
  if (EndsWithExe(shippedName)) shippedName.remove_suffix(4);
  return std::string(shippedName);
}

// Quotes group and are dropped, even inside a word: a "b c"d gives the words a and b cd. A
// backslash is an ordinary character, and an unclosed quote runs to the end of the line.
std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      // The quote itself starts a word, so "" yields an empty argument.
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(std::exchange(word, {}));
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

Process::~Process() {
  // Reaps a process that has ended; one still running goes on by itself.
  if (pid_ > 0 && !exitCode_) {
    int status = 0;
    (void)::waitpid(pid_, &status, WNOHANG);
  }
}

// The source is left with pid -1, so its destructor does not reap the child that now belongs here.
Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), exitCode_(std::exchange(other.exitCode_, std::nullopt)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    pid_ = std::exchange(other.pid_, -1);
    exitCode_ = std::exchange(other.exitCode_, std::nullopt);
  }
  return *this;
}

// Blocks in waitpid for kWaitForever, else polls every 2 ms; a time-out of 0 checks once.
bool Process::Wait(std::uint32_t timeoutMs) {
  if (exitCode_) return true;
  if (pid_ <= 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, timeoutMs == kWaitForever ? 0 : WNOHANG);
    if (r == pid_) {
      // A child ended by a signal has no exit status and is recorded as -1.
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return true;
    }
    if (r < 0 && errno != EINTR) return false;
    if (timeoutMs != kWaitForever) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
}

std::optional<Process> StartProcess(std::string_view applicationPath, std::string_view commandLine,
                                    std::string_view currentFolder) {
  const auto program = HostProgramPath(applicationPath);
  if (!program) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  struct stat info {};
  if (::stat(program->c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(program->c_str(), X_OK) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  std::string folder;
  if (!currentFolder.empty()) {
    folder = HostPath(currentFolder).string();
    struct stat folderInfo {};
    // Checked here because a failed change of folder inside posix_spawn would be reported as
    // ERROR_FILE_NOT_FOUND.
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return std::nullopt;
    }
  }
  std::vector<std::string> args = SplitCommandLine(commandLine);
  if (args.empty()) args.push_back(program->string());
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno.
  const int error = ::posix_spawn(&pid, program->c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  return Process(pid);
}

}  // namespace platform
