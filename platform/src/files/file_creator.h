// Records of which identity created each file of the system root.
//
// A file <root>/X has its record in <root>/creators/X: one line naming the
// identity (identity.h) of the thread that created or overwrote it. Files
// outside the root have no record. The record lies outside the drive tree,
// so nothing a module lists or reads there sees it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/identity.h"

namespace platform::file_creator {

// Where the record of the file at `host` lies; nothing outside the root.
std::optional<std::filesystem::path> RecordPath(const std::filesystem::path& host);
// Records the calling thread's identity for the file at `host`.
void Record(const std::filesystem::path& host);

// A record made ready before the file takes its name (which may throw
// std::bad_alloc: the record's path and line, its folder), and written
// after it without allocating anything: a file that has taken its name
// stays written whatever memory is left.
class PendingRecord {
 public:
  explicit PendingRecord(const std::filesystem::path& host);
  void Write() const noexcept;

 private:
  std::string path_;  // empty: the file has no record (outside the root)
  std::string line_;
};
std::optional<Identity> Lookup(const std::filesystem::path& host);

}  // namespace platform::file_creator
