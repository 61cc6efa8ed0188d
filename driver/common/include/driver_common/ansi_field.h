// Wide texts stored in the fixed ANSI fields of the engine's job block.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace driver {

// The length of the longest start of `bytes` (text of `codePage`) that has
// at most `limit` bytes and ends at a character boundary: a double-byte
// character is never cut in two.
std::size_t AnsiCutLength(std::string_view bytes, std::size_t limit, unsigned codePage);

// Converts `wide` to the system's ANSI code page and stores as much of it as
// fits whole characters into field.size() - 1 bytes, NUL-terminated, the
// rest of the field zeroed.
void StoreAnsiField(std::u16string_view wide, std::span<char> field);

}  // namespace driver
