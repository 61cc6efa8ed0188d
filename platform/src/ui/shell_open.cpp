// The shell's "open" verb on a folder.
#include "platform/ui/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/ui/ui_mode.h"
#include "platform/files/windows_path.h"

extern char** environ;

namespace platform::ui {
namespace {

std::mutex g_mutex;
std::vector<std::string> g_requests;

// Starts xdg-open on `folder`; a detached thread reaps it when it ends, so
// the caller never waits for the file manager.
bool StartFileManager(const std::filesystem::path& folder) {
  std::string path = folder.string();
  char program[] = "xdg-open";
  char* const argv[] = {program, path.data(), nullptr};
  pid_t opener = 0;
  if (posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([opener] {
    int status = 0;
    while (waitpid(opener, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

bool ShellOpenFolder(std::string_view folder) {
  {
    std::lock_guard lock(g_mutex);
    g_requests.emplace_back(folder);
  }
  const std::filesystem::path host = HostPath(folder);
  std::error_code ec;
  if (host.empty() || !std::filesystem::is_directory(host, ec)) return false;
  if (CurrentUiMode() != UiMode::Window) return true;
  return StartFileManager(host);
}

std::vector<std::string> ShellOpenRequests() {
  std::lock_guard lock(g_mutex);
  return g_requests;
}

void ResetShellRequests() {
  std::lock_guard lock(g_mutex);
  g_requests.clear();
}

}  // namespace platform::ui
