// Unique temporary files made in a folder, named as the system names them,
// each held by its owner while it lives; and the reclaiming of those whose
// owner died.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../base/unique_fd.h"
#include "file_creator.h"
#include "platform/time/clock.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/files/windows_path.h"

namespace platform {
namespace {

std::atomic<std::uint32_t> gCounter{0};

constexpr std::size_t kPrefixChars = 3;
constexpr std::size_t kMaxDigits = 4;
constexpr std::string_view kSuffix = ".tmp";

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `fd` holds the file that `name` names in its folder now.
bool StillNamed(int folder, const char* name, int fd) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(opened, named);
}

// "KQV1A2F.tmp" for the prefix "KQV": its first three characters, one to
// four hexadecimal digits and ".tmp", in any case.
bool OfTheNaming(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() + kSuffix.size() || !EqualsIgnoreCase(name.substr(0, prefix.size()), prefix) ||
      !EqualsIgnoreCase(name.substr(name.size() - kSuffix.size()), kSuffix))
    return false;
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  if (digits.size() > kMaxDigits) return false;
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_)), host_(std::move(other.host_)), record_(std::move(other.record_)),
      held_(other.held_) {
  other.path_.clear();
  other.held_ = -1;
}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Delete();
    path_.swap(other.path_);
    host_.swap(other.host_);
    record_.swap(other.record_);
    std::swap(held_, other.held_);
  }
  return *this;
}

void TempFile::Release() noexcept {
  if (held_ >= 0) ::close(held_);
  held_ = -1;
}

void TempFile::Delete() noexcept {
  if (!path_.empty()) {
    // Deleted while still held, so that nobody reclaims a name in between.
    ::unlink(host_.c_str());
    if (!record_.empty()) ::unlink(record_.c_str());
    path_.clear();
  }
  Release();
}

std::string TempFile::Keep() noexcept {
  std::string path;
  path.swap(path_);
  Release();
  return path;
}

std::optional<TempFile> CreateTempFile(std::string_view folder, std::string_view prefix) {
  if (FaultActive(Fault::TempFileCreate, folder) || !FolderExists(folder)) return std::nullopt;
  std::string base(folder);
  if (base.empty() || (base.back() != '\\' && base.back() != '/')) base += IsDrivePath(folder) ? '\\' : '/';
  base += prefix.substr(0, kPrefixChars);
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
    // Held from here. A process reclaiming the folder may have taken the
    // new file's lock first, or deleted it before this lock: then it is
    // not ours to use and another name is tried. On a file system without
    // locks the file lives unheld.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if ((!held && errno == EWOULDBLOCK) || !StillNamed(AT_FDCWD, file.host_.c_str(), fd)) {
      ::close(fd);
      continue;
    }
    file.held_ = fd;
    file.path_ = std::move(path);
    file_creator::Record(file.host_);
    return file;
  }
  return std::nullopt;
}

int ReclaimTempFiles(std::string_view folder, std::string_view prefix) {
  const std::filesystem::path host = HostPath(folder);
  if (host.empty()) return 0;
  // Whatever throws on the way (memory running out) leaves no descriptor
  // and no listing open.
  const UniqueFd dir(::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return 0;
  std::vector<std::string> names;
  {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(::dup(dir.get())), &::closedir);
    if (listing)
      while (const dirent* entry = ::readdir(listing.get()))
        if (OfTheNaming(entry->d_name, prefix.substr(0, kPrefixChars))) names.emplace_back(entry->d_name);
  }
  int deleted = 0;
  for (const std::string& name : names) {
    // Opening waits for nothing and follows no link; a file held by a
    // living TempFile refuses the lock at once.
    const UniqueFd fd(::openat(dir.get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) continue;
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
        StillNamed(dir.get(), name.c_str(), fd.get())) {
      // The record's path is made before the file goes: a deleted file is
      // never left with a record.
      const auto record = file_creator::RecordPath(host / name);
      if (::unlinkat(dir.get(), name.c_str(), 0) == 0) {
        if (record) ::unlink(record->c_str());
        ++deleted;
      }
    }
  }
  return deleted;
}

}  // namespace platform
