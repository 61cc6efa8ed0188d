// The current folder through the host's working directory.
#include "platform/current_folder.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string CurrentFolder() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) return {};
  return folder.string();
}

}  // namespace platform
