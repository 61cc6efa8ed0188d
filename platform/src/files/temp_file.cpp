// Unique temporary files made in a folder, named as the system names them.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "file_creator.h"
#include "platform/time/clock.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/files/windows_path.h"

namespace platform {
namespace {

std::atomic<std::uint32_t> gCounter{0};

}  // namespace

std::optional<std::string> CreateTempFile(std::string_view folder, std::string_view prefix) {
  if (FaultActive(Fault::TempFileCreate, folder) || !FolderExists(folder)) return std::nullopt;
  std::string base(folder);
  if (base.empty() || (base.back() != '\\' && base.back() != '/')) base += IsDrivePath(folder) ? '\\' : '/';
  base += prefix.substr(0, 3);
  // Start where the time and the process point and walk on from there, so
  // that processes seldom try the same names; O_EXCL settles any race.
  const std::uint32_t start = static_cast<std::uint32_t>(TickMs()) ^ static_cast<std::uint32_t>(::getpid() << 4) ^
                              (gCounter.fetch_add(1) * 7919u);
  for (std::uint32_t i = 0; i < 0xFFFF; ++i) {
    const std::uint32_t unique = (start + i) % 0xFFFF + 1;  // 1..FFFF
    char digits[8];
    std::snprintf(digits, sizeof digits, "%X", unique);
    const std::string path = base + digits + ".tmp";
    const std::filesystem::path host = HostPath(path);
    const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      file_creator::Record(host);
      return path;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace platform
