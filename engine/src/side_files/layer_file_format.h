// The layer file: a key-colour mask of a page, one bit per pixel and row.
//
// Layout (no padding anywhere): a 4-byte little-endian `rowBytes`
// (ceil(width / 8)), then one record per row in row order, no trailer.
//   blank row: 40 0D 00 00                 no pixel of the row has the key colour
//   mask row:  40 0E <rowBytes BE16> bits  bit 7 of the first byte is pixel 0
// The row length is a 16-bit field, so no layer file is wider than
// kMaxLayerRowBytes x 8 pixels.
#pragma once

#include <cstdint>
#include "engine_codes/side_file_codes.h"

namespace engine::layer_file {

inline constexpr std::uint8_t kRecordMark = 0x40;
inline constexpr std::uint8_t kBlankRow = 0x0D;
inline constexpr std::uint8_t kMaskRow = 0x0E;
inline constexpr std::int32_t kHeaderBytes = 4;
inline constexpr std::int32_t kRecordHeadBytes = 4;
inline constexpr std::int32_t kMaxLayerRowBytes = 0xFFFF;

// Bytes of one mask row for a width in pixels.
constexpr std::int32_t RowBytesForWidth(std::int32_t width) { return width / 8 + (width % 8 != 0 ? 1 : 0); }

}  // namespace engine::layer_file
