// The current folder through the host's working directory.
#include "platform/files/current_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/files/system_root.h"
#include "platform/files/windows_path.h"

namespace platform {

std::string CurrentFolder() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) return {};
  return folder.string();
}

bool SetCurrentFolder(std::string_view folder) {
  SystemRoot();  // a relative root is pinned to the folder the program leaves
  const std::filesystem::path host = HostPath(folder);
  std::error_code ec;
  if (host.empty() || !std::filesystem::is_directory(host, ec)) return false;
  std::filesystem::current_path(host, ec);
  return !ec;
}

}  // namespace platform
