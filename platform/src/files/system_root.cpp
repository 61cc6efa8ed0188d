// The system root: its choice and its drive layout.
#include "platform/files/system_root.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/base/identity.h"

namespace platform {
namespace {

std::mutex gRootMutex;
std::optional<std::filesystem::path> gRootOverride;

std::filesystem::path DefaultRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "px315" / "root";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "px315" / "root";
  return std::filesystem::temp_directory_path() / "px315-root";
}

// `root` made absolute against the current folder. Its leading "." and
// ".." steps are taken on the current folder's path, which holds no links,
// so they lead where the host's own lookup would; the rest is kept as given
// but for its "." steps and a closing separator.
std::filesystem::path Absolute(const std::filesystem::path& root) {
  if (root.is_absolute()) return root;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) return root;  // no current folder: left relative, and refused where a full path is needed
  std::filesystem::path rest;
  for (const std::filesystem::path& step : root) {
    if (step.empty() || step == ".") continue;
    if (step == ".." && rest.empty()) folder = folder.parent_path();
    else rest /= step;
  }
  return rest.empty() ? folder : folder / rest;
}

// The system's words for `error`, starting in lower case to follow a colon.
std::string ErrorText(int error) {
  std::string text = std::generic_category().message(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// Why no folder can be made at `missing`, which is not there; empty when
// the nearest folder above it lets this user make folders in it.
std::string MakingFails(const std::filesystem::path& missing) {
  namespace fs = std::filesystem;
  for (fs::path above = missing.parent_path(); !above.empty(); above = above.parent_path()) {
    std::error_code ec;
    const fs::file_status status = fs::status(above, ec);
    if (fs::is_directory(status)) {
      if (::access(above.c_str(), W_OK | X_OK) == 0) return {};
      const int error = errno;
      return error == EACCES || error == EPERM ? "no permission to make folders in " + above.string()
                                               : above.string() + ": " + ErrorText(error);
    }
    if (fs::exists(status)) return above.string() + " is a file, not a folder";
    if (status.type() != fs::file_type::not_found) return above.string() + ": " + ErrorText(ec.value());
    if (above == above.parent_path()) break;
  }
  return {};
}

}  // namespace

std::filesystem::path SystemRoot() {
  std::lock_guard lock(gRootMutex);
  if (gRootOverride) return *gRootOverride;
  if (const char* env = std::getenv(kSystemRootVariable); env && *env) {
    std::filesystem::path root(env);
    if (root.is_relative()) {
      // Pinned where it is first met: later reads, after the program has
      // changed its current folder, the platform of a loaded library and
      // child processes all find the absolute form.
      root = Absolute(root);
      if (root.is_absolute()) setenv(kSystemRootVariable, root.c_str(), 1);
    }
    return root;
  }
  return DefaultRoot();
}

void SetSystemRoot(const std::filesystem::path& root) {
  std::filesystem::path absolute = Absolute(root);
  std::lock_guard lock(gRootMutex);
  gRootOverride = std::move(absolute);
}

void ClearSystemRoot() {
  std::lock_guard lock(gRootMutex);
  gRootOverride.reset();
}

std::string SystemRootProblem() {
  namespace fs = std::filesystem;
  const fs::path root = SystemRoot();
  const std::string named = "the system root " + root.string();
  std::error_code ec;
  const fs::file_status status = fs::status(root, ec);
  if (fs::is_directory(status)) return {};
  if (fs::exists(status)) return named + " is a file, not a folder";
  const std::string why =
      status.type() == fs::file_type::not_found ? MakingFails(root) : ErrorText(ec.value());
  return why.empty() ? std::string() : named + " cannot be made: " + why;
}

bool EnsureSystemRootLayout() {
  const std::filesystem::path root = SystemRoot();
  const std::filesystem::path c = root / "c";
  const std::string user = LoggedOnUserName();
  const std::filesystem::path folders[] = {
      c / "Windows" / "System32" / "config" / "systemprofile" / "AppData" / "Local",
      c / "Windows" / "INF",
      c / "ProgramData",
      c / "Users" / user / "AppData" / "Local",
      c / "Users" / user / "Documents",
      c / "Program Files",
      root / "registry",
      root / "spooler",
  };
  for (const auto& folder : folders) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace platform
