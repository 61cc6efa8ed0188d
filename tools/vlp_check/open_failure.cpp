// Why a path cannot be read as a print-data file.
#include "open_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "command_line.h"
#include "platform/files/windows_path.h"

namespace vlp_check {

// Narrows the reason down step by step: a missing path, an error from the status query, something
// other than a regular file, and last a real attempt to open it. The missing path is tested before
// `ec`, which may be set for it too and would give the system's wording instead.
std::string OpenFailureReason(std::string_view path) {
  const std::filesystem::path host = platform::HostPath(path);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(host, ec);
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (ec) return ec.message();
  if (const auto why = cli::NotARegularFile(host.string())) return *why;
  // Cleared so that a value after fopen can only come from this attempt.
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(host.c_str(), "rb"), &std::fclose);
  if (!file) return errno ? std::strerror(errno) : "cannot be read";
  return "cannot be read";
}

}  // namespace vlp_check
