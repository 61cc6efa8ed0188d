// The system root: its choice and its drive layout.
#include "platform/files/system_root.h"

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

}  // namespace

std::filesystem::path SystemRoot() {
  {
    std::lock_guard lock(gRootMutex);
    if (gRootOverride) return *gRootOverride;
  }
  if (const char* env = std::getenv(kSystemRootVariable); env && *env)
    return std::filesystem::path(env);
  return DefaultRoot();
}

void SetSystemRoot(const std::filesystem::path& root) {
  std::lock_guard lock(gRootMutex);
  gRootOverride = root;
}

void ClearSystemRoot() {
  std::lock_guard lock(gRootMutex);
  gRootOverride.reset();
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
