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

namespace engine::layer_file {

inline constexpr std::uint8_t kRecordMark = 0x40;
inline constexpr std::uint8_t kBlankRow = 0x0D;
inline constexpr std::uint8_t kMaskRow = 0x0E;
inline constexpr std::int32_t kHeaderBytes = 4;
inline constexpr std::int32_t kRecordHeadBytes = 4;
inline constexpr std::int32_t kMaxLayerRowBytes = 0xFFFF;

// Bytes of one mask row for a width in pixels.
constexpr std::int32_t RowBytesForWidth(std::int32_t width) { return width / 8 + (width % 8 != 0 ? 1 : 0); }

// Writer codes.
inline constexpr std::int32_t kErrWriterRowBuffer = -870;   // row buffer (or a width no file can hold)
inline constexpr std::int32_t kErrWriterCreate = -871;      // file cannot be created
inline constexpr std::int32_t kErrWriterHeader = -872;      // header not written in full
inline constexpr std::int32_t kErrWriterHandle = -873;      // handle cannot be allocated
inline constexpr std::int32_t kErrCloseMissing = -874;      // close of a missing handle
inline constexpr std::int32_t kErrBandWidth = -875;         // band of another width
inline constexpr std::int32_t kErrBandMissing = -876;       // band call with a missing handle
inline constexpr std::int32_t kErrBlankNoFile = -877;
inline constexpr std::int32_t kErrBlankWrite = -878;
inline constexpr std::int32_t kErrMaskHeadWrite = -879;
inline constexpr std::int32_t kErrMaskBitsWrite = -880;
inline constexpr std::int32_t kErrMaskNoFile = -881;
// Close: the buffered records could not be written out.
inline constexpr std::int32_t kErrCloseFlush = kErrBlankWrite;

// Reader codes.
inline constexpr std::int32_t kErrReaderAlloc = -850;
inline constexpr std::int32_t kErrReaderOpen = -851;
inline constexpr std::int32_t kErrReaderHeader = -852;      // short header or a row length no record can carry
inline constexpr std::int32_t kErrReaderRowBuffer = -853;
inline constexpr std::int32_t kErrReaderLineSpan = -854;    // the line does not fit the plane row it names
inline constexpr std::int32_t kErrReaderShortHead = -855;   // fewer than 4 bytes: past the last row
inline constexpr std::int32_t kErrReaderRowLength = -856;   // mask row of another length
inline constexpr std::int32_t kErrReaderShortBits = -857;
inline constexpr std::int32_t kErrReaderBadRecord = -858;
inline constexpr std::int32_t kErrReaderMissing = -859;

}  // namespace engine::layer_file
