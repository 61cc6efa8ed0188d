// Side records of the identity that created each file of the system root.
#include "file_creator.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/files/system_root.h"

namespace platform::file_creator {

// Notes which identity created a file of the system root, in a one-line file at the same relative
// path under "creators": with root /r, /r/c/a.txt is recorded in /r/creators/c/a.txt. Paths
// outside the root have no record. Writing has two steps: the constructor prepares folder, line
// and path, and Write then only puts the line on disk. Lookup reads it back.
std::optional<std::filesystem::path> RecordPath(const std::filesystem::path& host) {
  const std::filesystem::path root = SystemRoot().lexically_normal();
  const std::filesystem::path relative = host.lexically_normal().lexically_relative(root);
  if (relative.empty() || *relative.begin() == ".." || relative.is_absolute()) return std::nullopt;
  return root / "creators" / relative;
}

void Record(const std::filesystem::path& host) { PendingRecord(host).Write(); }

PendingRecord::PendingRecord(const std::filesystem::path& host) {
  auto record = RecordPath(host);
  if (!record) return;
  std::error_code ec;
  std::filesystem::create_directories(record->parent_path(), ec);
  // The identity is taken here, not when Write runs.
  line_ = std::string(IdentityName(ThreadIdentity())) + '\n';
  // Stays empty for a path outside the root, which makes Write do nothing.
  path_ = record->string();
}

void PendingRecord::Write() const noexcept {
  if (path_.empty()) return;
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < line_.size()) {
    // A write may take only part of the line, so the loop continues after the bytes done.
    const ssize_t n = ::write(fd, line_.data() + done, line_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

std::optional<Identity> Lookup(const std::filesystem::path& host) {
  auto record = RecordPath(host);
  if (!record) return std::nullopt;
  std::ifstream in(*record);
  std::string name;
  if (!std::getline(in, name)) return std::nullopt;
  for (Identity identity : {Identity::LoggedOnUser, Identity::Spooler})
    if (name == IdentityName(identity)) return identity;
  // A text that names no known identity counts as no record.
  return std::nullopt;
}

}  // namespace platform::file_creator
