// Output files written under a temporary name and renamed when complete.
#include "platform/files/atomic_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>

#include "file_creator.h"
#include "platform/base/faults.h"
#include "platform/files/windows_path.h"
#include "platform/files/write_failure.h"

namespace platform {
namespace {

constexpr std::size_t kBufferBytes = 64 << 10;
constexpr int kNameAttempts = 100;
constexpr std::size_t kMaxNameBytes = 255;  // of one name in a folder (NAME_MAX)

std::atomic<std::uint32_t> gTempCounter{0};

std::error_code LastErrno() { return {errno, std::generic_category()}; }

// The system's error for `subject`, noted for the program to tell.
std::error_code Noted(std::string_view subject, std::error_code error) {
  NoteWriteFailure(subject, error.value());
  return error;
}

// A hidden name beside the target that no other output uses, of at most
// kMaxNameBytes bytes: of a long target's name only the start is kept.
std::filesystem::path TempName(const std::filesystem::path& target) {
  const std::string tail =
      "." + std::to_string(::getpid()) + "-" + std::to_string(gTempCounter.fetch_add(1)) + ".partial";
  const std::string name = target.filename().string();
  return target.parent_path() / ("." + name.substr(0, kMaxNameBytes - 1 - tail.size()) + tail);
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace

AtomicOutput::AtomicOutput(std::string_view path, Durability durability)
    : subject_(path), durability_(durability) {
  if (FaultActive(Fault::FileOpen, path)) {
    Fail(std::make_error_code(std::errc::io_error));
    return;
  }
  target_ = HostPath(path);
  if (target_.empty() || !target_.has_filename()) {
    Fail(std::make_error_code(std::errc::invalid_argument));  // a refused path
    return;
  }
  if (struct stat st{}; ::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    if (file_creator::RecordPath(target_)) {
      // A pipe, a socket or a device inside the system root is no file a
      // module may write: refused, as an open of it would wait for a peer.
      Fail(std::make_error_code(std::errc::invalid_argument));
      return;
    }
    // A device or a pipe a tool was pointed at ("/dev/null"): written as it is.
    direct_ = true;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    fd_ = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  }
  if (fd_ >= 0) {
    unnamed_ = !direct_;
  } else if (!direct_ && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // A file system without unnamed files: a hidden name of its own.
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
      temp_ = TempName(target_);
      fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) temp_.clear();
  }
  if (fd_ < 0) {
    Fail(Noted(subject_, LastErrno()));
    return;
  }
  buffer_.reserve(kBufferBytes);
}

AtomicOutput::~AtomicOutput() { Abandon(); }

AtomicOutput::AtomicOutput(AtomicOutput&& other) noexcept { *this = std::move(other); }

AtomicOutput& AtomicOutput::operator=(AtomicOutput&& other) noexcept {
  if (this != &other) {
    Abandon();
    fd_ = other.fd_;
    unnamed_ = other.unnamed_;
    direct_ = other.direct_;
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
    subject_ = std::move(other.subject_);
    durability_ = other.durability_;
    buffer_ = std::move(other.buffer_);
    error_ = other.error_;
    other.fd_ = -1;
    other.temp_.clear();
  }
  return *this;
}

void AtomicOutput::Fail(std::error_code error) {
  if (!error_) error_ = error;
}

bool AtomicOutput::Write(std::span<const std::uint8_t> bytes) {
  if (!is_open()) return false;
  if (FaultActive(Fault::FileWrite, subject_)) {
    Fail(std::make_error_code(std::errc::io_error));
    return false;
  }
  if (buffer_.size() + bytes.size() > kBufferBytes && !Flush()) return false;
  if (bytes.size() >= kBufferBytes) {
    buffer_.assign(bytes.begin(), bytes.end());
    return Flush();
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return true;
}

bool AtomicOutput::Flush() {
  std::span<const std::uint8_t> left(buffer_);
  while (!left.empty()) {
    const ssize_t n = ::write(fd_, left.data(), left.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(Noted(subject_, LastErrno()));
      return false;
    }
    left = left.subspan(static_cast<std::size_t>(n));
  }
  buffer_.clear();
  return true;
}

bool AtomicOutput::Commit() {
  if (!is_open() || FaultActive(Fault::FileWrite, subject_)) {
    Fail(std::make_error_code(std::errc::io_error));
    Abandon();
    return false;
  }
  bool ok = Flush();
  if (ok && durability_ == Durability::Sync && ::fsync(fd_) != 0) {
    Fail(Noted(subject_, LastErrno()));
    ok = false;
  }
  if (ok && unnamed_) {
    // The unnamed file takes a hidden name first: a file can be linked only
    // to a free name, and the rename below replaces the target in one step.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      temp_ = TempName(target_);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
      const int error = errno;
      temp_.clear();
      if (error != EEXIST) {
        Fail(Noted(subject_, {error, std::generic_category()}));
        ok = false;
        break;
      }
    }
    ok = ok && !temp_.empty();
  }
  // Closing reports what the file system could not write before.
  if (::close(fd_) != 0 && ok) {
    Fail(Noted(subject_, LastErrno()));
    ok = false;
  }
  fd_ = -1;
  if (ok && direct_) return true;
  // Everything that needs memory is done before the rename: once the file
  // has its name, the output is written, and nothing after may say otherwise.
  std::optional<file_creator::PendingRecord> record;
  std::filesystem::path folder;
  if (ok) {
    record.emplace(target_);
    if (durability_ == Durability::Sync) folder = FolderOf(target_);
  }
  if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
    Fail(Noted(subject_, LastErrno()));
    ok = false;
  }
  if (!ok) {
    Abandon();
    return false;
  }
  temp_.clear();
  if (durability_ == Durability::Sync) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
      ::fsync(folderFd);
      ::close(folderFd);
    }
  }
  record->Write();
  return true;
}

void AtomicOutput::Abandon() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  Close();
  buffer_.clear();
}

void AtomicOutput::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
