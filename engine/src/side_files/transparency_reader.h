// The transparency reader: the colour stage's step after calibration when
// a job names a transparency record stream (side-file mode 2).
//
// Advances through the stream with the page's lines and scales the colour
// inks (and, with white on, the white ink through its curve) of every line
// that has a record. Codes as in transparency_format.h.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "ink_planes.h"
#include "platform/files/file_handle.h"

namespace engine {

struct TransparencyReader {
  platform::FileHandle file;
  std::int32_t currentRow = -1;  // row of the buffer; largest int after the last record
  bool whiteOn = false;
  std::int32_t width = 0;
  std::vector<std::uint8_t> rowBuffer;    // grey values of currentRow
  std::vector<std::uint8_t> codedBuffer;  // a coded span before decoding
  std::int32_t failure = 0;               // a broken stream stays broken
};

inline constexpr std::int32_t kTransAfterLastRow = std::numeric_limits<std::int32_t>::max();

// Opens the stream and reads its header; nullptr with the code in `error`.
std::unique_ptr<TransparencyReader> OpenTransparency(const char* path, bool whiteOn, std::int32_t* error);

// Reads the next row record into the buffer (at the end of the stream:
// currentRow becomes kTransAfterLastRow, result 0).
[[nodiscard]] std::int32_t ReadTransRow(TransparencyReader& reader);

// Brings the stream to page row `row` and scales pixels start .. start +
// count - 1 of planes K, Y, C, M (and W with white on; planes of rowLength
// values each) by its record; lines without a record stay as they are.
// count must equal the stream's width.
[[nodiscard]] std::int32_t ApplyTransparencyRow(TransparencyReader* reader, const InkPlanes& planes,
                                                std::int32_t rowLength, std::int32_t count, std::int32_t start,
                                                std::int32_t row);

}  // namespace engine
