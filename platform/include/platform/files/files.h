// Files and folders, addressed by the paths modules write (windows_path.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/base/identity.h"

namespace platform {

// Upper bound of ReadWholeFile: no data file of the system comes close.
inline constexpr std::size_t kMaxWholeFileBytes = 256u << 20;

// Reads the whole file; nothing when it cannot be opened or read, when it
// is larger than `maxBytes`, or when it is no regular file (a pipe, a
// socket or a device is refused without waiting for a peer).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(
    std::string_view path, std::size_t maxBytes = kMaxWholeFileBytes);

// Writes the file whole (atomic_output.h): the bytes appear under `path` all
// at once, or the file that was there stays as it was. `error` tells why it
// failed (no_space_on_device, no_such_file_or_directory for a missing
// folder, invalid_argument for a refused path, io_error under a fault).
bool WriteWholeFile(std::string_view path, std::span<const std::uint8_t> bytes);
bool WriteWholeFile(std::string_view path, std::span<const std::uint8_t> bytes, std::error_code& error);

// Appends to the file, creating it when missing (not its folder); only a
// regular file, as ReadWholeFile. Appends
// are not atomic: a failure may leave part of the bytes at the end.
bool AppendToFile(std::string_view path, std::span<const std::uint8_t> bytes);

// Copies the file whole: `to` holds what it held before or all of `from`'s
// bytes (WriteWholeFile), never a part. On failure the thread's last error
// (last_error.h) is ERROR_FILE_NOT_FOUND when `from` cannot be read, else
// ERROR_WRITE_FAULT.
bool CopyWholeFile(std::string_view from, std::string_view to);

bool DeleteFile(std::string_view path);

// Gives the file `from` the name `to` in one step, as the system's file
// move does: fails (nothing changes) when `to` exists already, when `from`
// is missing, or when the fault FileRename matches `from`.
bool MoveFile(std::string_view from, std::string_view to);
bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);

// Creates the folder and any missing parents.
bool CreateFolders(std::string_view path);

// The identity of the thread that created the file (or last wrote it whole:
// WriteWholeFile, FileHandle::Mode::CreateAlways); nothing for a file
// outside the system root or not made through these services.
std::optional<Identity> FileCreator(std::string_view path);

// A temporary file: deleted when this goes, unless Keep() took it over
// first. Deleting it allocates nothing, so that every failure path, one
// where memory has run out too, removes it. While it lives it is held: an
// exclusive advisory lock (flock) on a descriptor of its own, which the
// system drops when the process ends, however it ends; ReclaimTempFiles
// deletes only files that nobody holds.
class TempFile {
 public:
  TempFile() = default;
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { Delete(); }

  // Its path in the form the folder was given in; empty when there is none.
  const std::string& path() const { return path_; }
  explicit operator bool() const { return !path_.empty(); }
  // Deletes the file now.
  void Delete() noexcept;
  // The file stays; its path is the caller's. It is no longer held.
  std::string Keep() noexcept;

 private:
  friend std::optional<TempFile> CreateTempFile(std::string_view folder, std::string_view prefix);

// Deletes the temporary files of CreateTempFile's naming for `prefix` in
// `folder` that no living TempFile holds (left by a process that was
// killed): a file is deleted only while this holds its lock, taken without
// waiting, and only when its name still names it then. A file held by a
// running process, a file of another naming and anything that is not a
// regular file stay. The number of files deleted.
int ReclaimTempFiles(std::string_view folder, std::string_view prefix);
  void Release() noexcept;

  std::string path_;
  std::filesystem::path host_, record_;  // the file, and its creator's record
  int held_ = -1;                        // the descriptor that holds its lock
};

// Makes a new empty file with a unique name in `folder`: the folder, a
// separator, the first three characters of `prefix`, up to four
// hexadecimal digits and ".tmp" ("...\KQV1A2F.tmp"), the form the system's
// own temporary-name service gives. Nothing when the folder does not exist,
// every name is taken, or the fault TempFileCreate matches the folder.
// When memory runs out it throws std::bad_alloc with no file left.
std::optional<TempFile> CreateTempFile(std::string_view folder, std::string_view prefix);

// Deletes the temporary files of CreateTempFile's naming for `prefix` in
// `folder` that no living TempFile holds (left by a process that was
// killed): a file is deleted only while this holds its lock, taken without
// waiting, and only when its name still names it then. A file held by a
// running process, a file of another naming and anything that is not a
// regular file stay. The number of files deleted.
int ReclaimTempFiles(std::string_view folder, std::string_view prefix);

}  // namespace platform
