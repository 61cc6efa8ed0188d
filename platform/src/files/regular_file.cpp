// Opening files that must be regular files.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::regular_file {

// Opens a descriptor, keeps it only for a regular file, and wraps it as a stream on request.
// OpenStream turns fopen's mode into open flags, so "w+b" becomes O_RDWR | O_CREAT | O_TRUNC, and
// passes them to Open.
int Open(const std::filesystem::path& host, int flags) {
  const int fd = ::open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  // F_SETFL ignores the access mode and creation flags, so passing them does no harm, while
  // O_APPEND stays set.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

std::FILE* OpenStream(const std::filesystem::path& host, const char* mode) {
  const bool plus = std::strchr(mode, '+') != nullptr;
  int flags = 0;
  switch (mode[0]) {
    case 'r': flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
  }
  const int fd = Open(host, flags);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, mode);
  if (!file) {
    // Saved because close may change errno; without a stream, the descriptor is still ours to
    // close.
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

}  // namespace platform::regular_file
