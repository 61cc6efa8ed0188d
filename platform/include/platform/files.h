// Files and folders, addressed by the paths modules write (windows_path.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// Upper bound of ReadWholeFile: no data file of the system comes close.
inline constexpr std::size_t kMaxWholeFileBytes = 256u << 20;

// Reads the whole file; nothing when it cannot be opened or read, or when it
// is larger than `maxBytes`.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(
    std::string_view path, std::size_t maxBytes = kMaxWholeFileBytes);

// Creates or truncates the file and writes the bytes.
bool WriteWholeFile(std::string_view path, std::span<const std::uint8_t> bytes);

// Appends to the file, creating it when missing (not its folder).
bool AppendToFile(std::string_view path, std::span<const std::uint8_t> bytes);

bool DeleteFile(std::string_view path);
bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);

// Creates the folder and any missing parents.
bool CreateFolders(std::string_view path);

}  // namespace platform
