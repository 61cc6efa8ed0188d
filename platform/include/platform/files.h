// Files and folders, addressed by the paths modules write (windows_path.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "platform/identity.h"

namespace platform {

// Upper bound of ReadWholeFile: no data file of the system comes close.
inline constexpr std::size_t kMaxWholeFileBytes = 256u << 20;

// Reads the whole file; nothing when it cannot be opened or read, or when it
// is larger than `maxBytes`.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(
    std::string_view path, std::size_t maxBytes = kMaxWholeFileBytes);

// Creates or truncates the file and writes the bytes.
bool WriteWholeFile(std::string_view path, std::span<const std::uint8_t> bytes);

// Writes the bytes into a new temporary file beside `path` and renames it
// over `path`: the file holds either what it held before or all of the new
// bytes, never a part. On failure the temporary file is removed.
bool ReplaceWholeFile(std::string_view path, std::span<const std::uint8_t> bytes);

// Appends to the file, creating it when missing (not its folder).
bool AppendToFile(std::string_view path, std::span<const std::uint8_t> bytes);

// Copies the file whole: `to` holds what it held before or all of `from`'s
// bytes (ReplaceWholeFile), never a part. On failure the thread's last error
// (last_error.h) is ERROR_FILE_NOT_FOUND when `from` cannot be read, else
// ERROR_WRITE_FAULT.
bool CopyWholeFile(std::string_view from, std::string_view to);

bool DeleteFile(std::string_view path);
bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);

// Creates the folder and any missing parents.
bool CreateFolders(std::string_view path);

// The identity of the thread that created the file (or last wrote it whole:
// WriteWholeFile, FileHandle::Mode::CreateAlways); nothing for a file
// outside the system root or not made through these services.
std::optional<Identity> FileCreator(std::string_view path);

// Makes a new empty file with a unique name in `folder` and returns its
// path: the folder, a separator, the first three characters of `prefix`,
// up to four hexadecimal digits and ".tmp" ("...\KQV1A2F.tmp"), the form the
// system's own temporary-name service gives. Nothing when the folder does
// not exist, every name is taken, or the fault TempFileCreate matches the
// folder.
std::optional<std::string> CreateTempFile(std::string_view folder, std::string_view prefix);

}  // namespace platform
