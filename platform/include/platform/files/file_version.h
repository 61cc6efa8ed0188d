// File versions: the fixed version number a module file carries inside it.
//
// A shipped module carries its version as the system's version resource
// does, inside the file, so a copy carries it along: the build puts a
// 16-byte `FileVersionRecord` into the section ".px_version" of the shared
// library or program (px_set_file_version in cmake/FileVersion.cmake). A
// file without that section, or one that is no 64-bit little-endian ELF
// file, has no version.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// The four numbers of a file version, compared in this order.
struct FileVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
  std::uint16_t revision = 0;
  friend auto operator<=>(const FileVersion&, const FileVersion&) = default;
};

// The record in the section: a magic, then the version as two 32-bit words
// (major in the high half of the first, build in the high half of the
// second), little-endian.
inline constexpr std::string_view kFileVersionSection = ".px_version";
inline constexpr char kFileVersionMagic[8] = {'P', 'X', 'F', 'V', 'E', 'R', '0', '1'};
struct FileVersionRecord {
  char magic[8];
  std::uint32_t versionHigh;
  std::uint32_t versionLow;
};
static_assert(sizeof(FileVersionRecord) == 16);
static_assert(offsetof(FileVersionRecord, versionHigh) == 8);
static_assert(offsetof(FileVersionRecord, versionLow) == 12);

constexpr FileVersionRecord MakeFileVersionRecord(FileVersion v) {
  FileVersionRecord r{};
  for (std::size_t i = 0; i < sizeof r.magic; ++i) r.magic[i] = kFileVersionMagic[i];
  r.versionHigh = (std::uint32_t{v.major} << 16) | v.minor;
  r.versionLow = (std::uint32_t{v.build} << 16) | v.revision;
  return r;
}

// Largest file whose version is looked for.
inline constexpr std::size_t kMaxVersionedFileBytes = 256u << 20;

// The version in the bytes of a file; nothing when they are no ELF file of
// this machine or carry no well-formed record. Safe on any input.
std::optional<FileVersion> ParseFileVersion(std::span<const std::uint8_t> file);

// The version of the file at `path` (a Windows or host path); nothing when
// it cannot be read or has none.
std::optional<FileVersion> ReadFileVersion(std::string_view path);

}  // namespace platform
