// The spooler's folders and its state file: lock-free reads, locked
// read-modify-replace writes.
#include "spool_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "../base/unique_fd.h"
#include "platform/files/atomic_output.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/base/last_error.h"
#include "platform/files/system_root.h"
#include "platform/spooler/spooler.h"
#include "spool_text.h"

namespace platform::spool {

// Keeps the spooler's state in one file that is read without a lock, and replaces other spool
// files whole. A change goes through UpdateState, which takes the lock, reads the state afresh,
// edits the copy in memory and renames a finished temporary file over the old one. That rename is
// the single step that publishes a change, so ReadState meets either the old file or the new one.
// The state functions report through the last error, the plain file functions through errno.
std::atomic<std::uint32_t> gLockTimeoutMs{5000};

namespace {

std::filesystem::path StateFile() { return SpoolFolder() / "spooler.state"; }

}  // namespace

// The limit holds for the bytes really read, not just for the size fstat reports, so a file that
// grows meanwhile still fails with EFBIG.
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& path, std::size_t limit) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  // Read straight into the text, which starts as large as the file says
  // and grows while the file does.
  std::string text;
  std::size_t size = 0;
  // The extra byte lets a file of the reported size be read and its end be found without growing:
  // 100 bytes on disk give a buffer of 101, and the second read returns 0.
  if (struct stat st {}; ::fstat(fd.get(), &st) == 0 && st.st_size > 0)
    text.resize(std::min(static_cast<std::size_t>(st.st_size), limit) + 1);
  for (;;) {
    if (size == text.size()) text.resize(std::min(std::max<std::size_t>(2 * size, 65536), limit + 1));
    const ssize_t n = ::read(fd.get(), text.data() + size, text.size() - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
    if (size > limit) {
      errno = EFBIG;
      return std::nullopt;
    }
  }
  text.resize(size);
  return text;
}

namespace {

// Call it only with the lock held, since the temporary file of a writer still at work would match
// the prefix too. An error ends the sweep quietly; the next update tries again.
void RemoveUnfinishedFiles() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(SpoolFolder(), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with("spooler.state.new-")) std::filesystem::remove(it->path(), ec);
}

std::uint32_t ErrorOfErrno() { return errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT; }

}  // namespace

std::filesystem::path SpoolFolder() { return SystemRoot() / "spooler"; }
std::filesystem::path JobsFolder() { return SpoolFolder() / "jobs"; }
// A port named LPT1: gets the folder lpt1%3A, and spellings that differ in ASCII case share one
// folder.
std::filesystem::path PortFolder(std::string_view portName) {
  return SpoolFolder() / "ports" / PercentEncode(LowerName(portName));
}

bool ReadState(SpoolState& out) {
  auto text = ReadBoundedFile(StateFile(), kMaxStateBytes);
  if (!text) {
    // No file yet is a normal start, not an error. This relies on errno as ReadBoundedFile left
    // it.
    if (errno == ENOENT) {
      out = SpoolState::Fresh();
      return true;
    }
    SetLastError(errno == EFBIG ? ERROR_FILE_CORRUPT : ERROR_WRITE_FAULT);
    return false;
  }
  auto state = SpoolState::Parse(*text);
  if (!state) {
    SetLastError(ERROR_FILE_CORRUPT);
    return false;
  }
  out = std::move(*state);
  return true;
}

bool UpdateState(const std::function<std::uint32_t(SpoolState&)>& change) {
  std::error_code ec;
  std::filesystem::create_directories(SpoolFolder(), ec);
  // The lock sits on a file of its own because the rename gives spooler.state a new inode, and a
  // lock on the old one would no longer keep other writers out.
  UniqueFd lock(::open((SpoolFolder() / "spooler.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (lock.get() < 0) {
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(gLockTimeoutMs.load());
  // flock belongs to the open file, so threads of one process exclude each other as well, and a
  // `change` that called UpdateState itself would wait out the time-out and get ERROR_BUSY. With a
  // time-out of 0 the lock is still tried once.
  while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      SetLastError(ERROR_BUSY);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The lock is ours until `lock` closes.
  RemoveUnfinishedFiles();
  SpoolState state;
  if (!ReadState(state)) return false;
  if (const std::uint32_t answer = change(state); answer != ERROR_SUCCESS) {
    SetLastError(answer);
    return false;
  }
  // What is written is what the reader takes: nothing past its limits.
  const std::string text = state.Serialize();
  if (text.size() > kMaxStateBytes) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  if (!SpoolState::Parse(text)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const std::filesystem::path temp = StateFile().string() + ".new-" + std::to_string(::getpid());
  UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    SetLastError(ErrorOfErrno());
    return false;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // The fault stops with half the text written and the lock held, so other writers run into their
  // time-out while readers go on with the old state.
  if (FaultActive(Fault::SpoolWriterHang, "spooler.state")) {
    WriteAll(fd.get(), {bytes, text.size() / 2});
    for (;;) ::pause();
  }
  // Syncing before the rename keeps a crash from leaving the new name on content that never
  // reached the disk. On failure the last error is set before the cleanup, which could change
  // errno.
  if (!WriteAll(fd.get(), {bytes, text.size()}) || ::fsync(fd.get()) != 0 ||
      ::rename(temp.c_str(), StateFile().c_str()) != 0) {
    SetLastError(ErrorOfErrno());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

namespace {

// Gives a spool file its name, synced (platform/files/atomic_output.h); errno
// tells why it failed.
bool Finish(AtomicOutput& out) {
  if (out.Commit()) return true;
  errno = out.error().value();
  return false;
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  AtomicOutput out(target.string(), AtomicOutput::Durability::Sync);
  out.Write(bytes);
  return Finish(out);
}

bool ReplaceFileFrom(const std::filesystem::path& target, int source, std::uint64_t offset, std::uint64_t size) {
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  AtomicOutput out(target.string(), AtomicOutput::Durability::Sync);
  std::uint8_t chunk[65536];
  while (size > 0 && out.is_open()) {
    const std::size_t want = size < sizeof chunk ? static_cast<std::size_t>(size) : sizeof chunk;
    const ssize_t n = ::pread(source, chunk, want, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The source ended before `size` bytes were read; pread sets no errno for that.
      if (n == 0) errno = EIO;
      return false;  // the output is dropped, the target left as it was
    }
    out.Write({chunk, static_cast<std::size_t>(n)});
    offset += static_cast<std::uint64_t>(n);
    size -= static_cast<std::uint64_t>(n);
  }
  return Finish(out);
}

}  // namespace platform::spool

namespace platform {
void SetSpoolLockTimeoutMs(std::uint32_t ms) { spool::gLockTimeoutMs.store(ms); }
}  // namespace platform
