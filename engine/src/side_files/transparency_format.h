// Transparency records: a grey (opacity) layer of a page as a record stream.
//
// Every record starts with "##"; numbers are big-endian. The stream holds
// one 16-byte TransHeader, then for every row with a grey value below 255,
// in increasing row order, a 16-byte TransRowHeader and a TransRowData: a
// 12-byte head (marker, n + 4, left trim, right trim) and n grey values of
// the row's untrimmed span, raw (n = span) or run-length coded (n < span),
// followed by zero bytes up to a multiple of four. A grey value of 255
// keeps the inks, 0 removes them.
#pragma once

#include <array>
#include <cstdint>
#include "engine_codes/side_file_codes.h"

namespace engine::trans_file {

inline constexpr std::int32_t kHeaderBytes = 16;
inline constexpr std::int32_t kRowHeaderBytes = 16;
inline constexpr std::int32_t kRowDataHeadBytes = 12;
inline constexpr std::uint8_t kBitsPerGrey = 8;
inline constexpr std::array<std::uint8_t, 4> kHeaderMark = {0x23, 0x23, 0x00, 0x00};
inline constexpr std::array<std::uint8_t, 4> kRowHeaderMark = {0x23, 0x23, 0x00, 0x56};
inline constexpr std::array<std::uint8_t, 4> kRowDataMark = {0x23, 0x23, 0x00, 0x57};

// Widths and row numbers are 16-bit fields, and n + 4 must fit the two low
// bytes of its field: the largest page the records can describe.
inline constexpr std::int32_t kMaxTransWidth = 0xFFFF - 4;
inline constexpr std::int32_t kMaxTransRow = 0xFFFF;

// The run-length code is kept when (coded + 1) < span x 80 / 100.
inline constexpr std::int32_t kRunLengthThresholdPercent = 80;

}  // namespace engine::trans_file
