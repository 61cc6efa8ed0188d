// Stale copies of the driver's set-up information in the system's inf
// folder, found by a marker word at their start and removed.
#pragma once

#include <cstddef>
#include <string_view>

namespace install {

// Longest word the check reads; a longer word is no match.
inline constexpr std::size_t kMaxInfWordLength = 207;

// True when the third whitespace-separated word of the file (or its last
// word, when it has fewer) is exactly "PX315.inf". An empty file, a file
// that cannot be opened and a word longer than kMaxInfWordLength are no match.
bool IsOwnOemInf(std::string_view path);

// Deletes every "oem*.inf" of the Windows folder's "inf" folder that is our
// own. Errors are ignored.
void CleanOemInfs();

}  // namespace install
