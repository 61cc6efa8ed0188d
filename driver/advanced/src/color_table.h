// The transparent-colour list "K315.vlt" beside the advanced dialog library:
// its reader and the colours it gives.
//
// Text, read as a text-mode stream reads it (a carriage return before a
// line feed is dropped): a first line with the number of colours, then one
// line per colour "red,green,blue,name". Lines are taken in pieces of at
// most 99 characters with their line end, as a 100-character line buffer
// takes them; a counted line missing at the end gives colour 0 with an
// empty name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace advanced {

inline constexpr char kColorTableFile[] = "K315.vlt";
inline constexpr std::size_t kColorLabelSize = 32;    // with the terminator
inline constexpr std::size_t kColorLinePiece = 99;    // characters of one line read
inline constexpr std::int32_t kMaxColorCount = 256;   // more colours are refused
inline constexpr std::size_t kMaxColorTableBytes = 64 * 1024;  // larger files are refused unread

// Results of reading the list.
inline constexpr int kColorTableRead = 0;
inline constexpr int kColorTableNoCount = -2;    // a count of 0 or less, or above kMaxColorCount
inline constexpr int kColorTableNoMemory = -3;
inline constexpr int kColorTableNotOpened = -4;  // missing, unreadable or too large

struct ColorEntry {
  std::uint32_t rgb;              // 0x00BBGGRR, the low eight bits of each component
  char label[kColorLabelSize];    // "name (r,g,b)" in the ANSI code page, cut to fit
};
static_assert(sizeof(ColorEntry) == 36);

// Parses the file's bytes into `table` (emptied first): 0, -2 or -3.
int ParseColorTable(std::span<const std::uint8_t> file, std::vector<ColorEntry>& table);

// Reads "K315.vlt" from the folder of the loaded "K315AdUi.dll": 0, -2, -3
// or -4; `table` is empty unless the result is 0.
int ReadColorTable(std::vector<ColorEntry>& table);

}  // namespace advanced
