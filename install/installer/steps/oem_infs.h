// Stale copies of the driver's set-up information in the system's inf
// folder, found by a marker word at their start and removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace install {

// Longest word the check reads; a longer word is no match.
inline constexpr std::size_t kMaxInfWordLength = 207;

// Reads the first words of a set-up information file piece by piece.
class InfMarkerScan {
 public:
  // Takes the next bytes of the file; false once the answer is settled and
  // no more bytes are needed.
  bool Feed(std::span<const std::uint8_t> bytes);
  // Whether the file, ending after the bytes fed, is our own (below).
  bool Matches() const;

 private:
  std::string word_;      // the word being read
  std::string lastWord_;  // the last complete word
  int words_ = 0;
  bool tooLong_ = false;
};

// True when the third whitespace-separated word of the file (or its last
// word, when it has fewer) is exactly "PX315.inf". An empty file, a file
// that cannot be opened and a word longer than kMaxInfWordLength are no match.
bool IsOwnOemInf(std::string_view path);

// Deletes every "oem*.inf" of the Windows folder's "inf" folder that is our
// own. Errors are ignored.
void CleanOemInfs();

}  // namespace install
