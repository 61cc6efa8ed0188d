// The scratch folder of one fuzzing process, for readers that take a path.
//
// Made on first use below the temporary folder ($TMPDIR, else /tmp) with a
// unique name, and removed with everything in it when the process exits
// (the end of a run, -runs or -max_total_time). A process killed by a crash
// cannot remove it: the scripts run the targets with TMPDIR in the build
// folder and empty it afterwards.
#pragma once

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

#include "platform/files/system_root.h"

namespace platform::testing {

// The folder's path with a trailing '/'; empty when it cannot be made.
inline const std::string& FuzzScratchFolder() {
  // Never destroyed: the exit handler below still reads it.
  static const std::string* const folder = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "px315-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return new std::string();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzScratchFolder(), ignored);
    });
    return new std::string(pattern + "/");
  }();
  return *folder;
}

// Makes a fresh system root in the scratch folder the process's root, for
// the writers of seeds that run parts of the system; false when the scratch
// folder cannot be made.
inline bool UseScratchSystemRoot() {
  const std::string& scratch = FuzzScratchFolder();
  if (scratch.empty()) return false;
  SetSystemRoot(scratch + "root");
  return EnsureSystemRootLayout();
}

// Writes `bytes` as the whole file at the host path `path`, plainly (no
// temporary name, no record of its creator): the quick way for a target to
// put its input where a reader under test looks for it. An old file is
// removed first rather than cut to nothing: the file system then writes the
// new one back when it likes, not at once as it does for a file cut and
// rewritten. False on any error.
inline bool WriteScratchFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// A file held in memory (memfd_create) for a target that writes one for
// every input: no disk, no folder entry, and its pages are kept from one
// input to the next. Readers open it by path.
class ScratchMemoryFile {
 public:
  ScratchMemoryFile() : fd_(::memfd_create("px315-fuzz", MFD_CLOEXEC)) {}
  ~ScratchMemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ScratchMemoryFile(const ScratchMemoryFile&) = delete;
  ScratchMemoryFile& operator=(const ScratchMemoryFile&) = delete;

  // The host path that opens it; empty when it could not be made.
  std::string path() const { return fd_ < 0 ? std::string() : "/proc/self/fd/" + std::to_string(fd_); }

  // Makes `bytes` the whole file; false on any error.
  bool Write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return ::ftruncate(fd_, static_cast<off_t>(bytes.size())) == 0;
  }

 private:
  int fd_;
};

}  // namespace platform::testing
