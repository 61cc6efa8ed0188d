// Small ELF files for tests of file versions: a section table with the
// names table and, when given, a version section.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/files/file_version.h"

namespace platform::testing {

// The bytes of a minimal 64-bit little-endian ELF file; with `version` it
// carries the version section (platform/files/file_version.h).
std::vector<std::uint8_t> VersionedElfBytes(std::optional<FileVersion> version);

// Offsets inside those bytes, for tests that damage them.
inline constexpr std::size_t kElfSectionTableOffsetField = 0x28;
inline constexpr std::size_t kElfSectionCountField = 0x3C;

}  // namespace platform::testing
