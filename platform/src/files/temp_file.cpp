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

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_)), host_(std::move(other.host_)), record_(std::move(other.record_)) {
  other.path_.clear();
}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Delete();
    path_.swap(other.path_);
    host_.swap(other.host_);
    record_.swap(other.record_);
  }
  return *this;
}

void TempFile::Delete() noexcept {
  if (path_.empty()) return;
  ::unlink(host_.c_str());
  if (!record_.empty()) ::unlink(record_.c_str());
  path_.clear();
}

std::string TempFile::Keep() noexcept {
  std::string path;
  path.swap(path_);
  return path;
}

std::optional<TempFile> CreateTempFile(std::string_view folder, std::string_view prefix) {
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
    // Everything the owner needs is made before the file, so that nothing
    // can fail between the file's making and its owner's.
    TempFile file;
    std::string path = base + digits + ".tmp";
    file.host_ = HostPath(path);
    file.record_ = file_creator::RecordPath(file.host_).value_or(std::filesystem::path());
    const int fd = ::open(file.host_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno != EEXIST) return std::nullopt;
      continue;
    }
    ::close(fd);
    file.path_ = std::move(path);
    file_creator::Record(file.host_);
    return file;
  }
  return std::nullopt;
}

}  // namespace platform
