// The transparency reader: header, row records, the inks of a line scaled.
#include "transparency_reader.h"

#include <algorithm>
#include <array>

#include "transparency_format.h"
#include "transparency_kernels.h"

namespace engine {

using namespace trans_file;

namespace {

// Scales the inks of page lines by grey rows read from a record stream. OpenTransparency checks
// the header and sizes the buffers; ApplyTransparencyRow then calls ReadTransRow until the
// buffered record reaches the requested row. Records passed on the way are dropped and the file is
// never rewound, so rows must be requested in increasing order.
std::unique_ptr<TransparencyReader> Fail(std::int32_t* error, std::int32_t code) {
  if (error) *error = code;
  return nullptr;
}

std::uint32_t BE16(const std::uint8_t* p) { return std::uint32_t{p[0]} << 8 | p[1]; }
std::uint32_t BE32(const std::uint8_t* p) { return BE16(p) << 16 | BE16(p + 2); }

template <std::size_t N>
bool StartsWith(const std::array<std::uint8_t, N>& bytes, const std::array<std::uint8_t, 4>& mark) {
  return std::equal(mark.begin(), mark.end(), bytes.begin());
}

}  // namespace

std::unique_ptr<TransparencyReader> OpenTransparency(const char* path, bool whiteOn, std::int32_t* error) {
  if (error) *error = 0;
  auto reader = std::make_unique<TransparencyReader>();
  reader->whiteOn = whiteOn;
  if (!path) return Fail(error, kTransReaderNotOpened);
  reader->file = platform::FileHandle(path, platform::FileHandle::Mode::ReadExisting);
  if (!reader->file.is_open()) return Fail(error, kTransReaderNotOpened);

  std::array<std::uint8_t, kHeaderBytes> header{};
  if (reader->file.Read(header) != header.size() || !StartsWith(header, kHeaderMark))
    return Fail(error, kTransReaderBadHeader);
  reader->width = static_cast<std::int32_t>(BE16(&header[8]));
  // Width bytes are enough for both buffers, because ReadTransRow refuses a span or a coded length
  // above the width.
  reader->rowBuffer.resize(static_cast<std::size_t>(reader->width));
  reader->codedBuffer.resize(static_cast<std::size_t>(reader->width));
  return reader;
}

std::int32_t ReadTransRow(TransparencyReader& reader) {
  std::array<std::uint8_t, kRowHeaderBytes> rowHeader{};
  const std::size_t got = reader.file.Read(rowHeader);
  // No bytes at a record boundary is the normal end of the stream; a partial row header is an
  // error.
  if (got == 0) {
    reader.currentRow = kTransAfterLastRow;
    return 0;
  }
  if (got != rowHeader.size() || !StartsWith(rowHeader, kRowHeaderMark)) return kTransReaderBadRowHeader;
  reader.currentRow = static_cast<std::int32_t>(BE16(&rowHeader[8]));

  std::array<std::uint8_t, kRowDataHeadBytes> head{};
  if (reader.file.Read(head) != head.size() || !StartsWith(head, kRowDataMark)) return kTransReaderBadDataHead;
  const std::uint32_t stored = BE32(&head[4]);
  const std::uint32_t left = BE16(&head[8]), right = BE16(&head[10]);
  const auto width = static_cast<std::uint32_t>(reader.width);
  // Every count is checked against the width before it is used: the trims
  // may not overlap and the data may not be longer than the span.
  if (stored < 4 || left + right > width) return kTransReaderDataTooLong;
  // The stored length includes 4 bytes beyond the data. With width 600, left 100 and right 200 the
  // span is 300: stored 304 means 300 raw bytes, stored 54 means 50 coded bytes.
  const std::uint32_t n = stored - 4, span = width - left - right;
  if (n > span) return kTransReaderDataTooLong;

  // The trimmed pixels are not in the record; 255 keeps their inks and wipes out the previous
  // row's values.
  std::fill(reader.rowBuffer.begin(), reader.rowBuffer.end(), std::uint8_t{255});
  const std::span<std::uint8_t> spanBytes(reader.rowBuffer.data() + left, span);
  if (n == span) {
    if (reader.file.Read(spanBytes) != n) return kTransReaderShortData;
  } else {
    // A coded span is decoded from a buffer of its own: a repeat run writes
    // more bytes than it reads, so decoding in place would overwrite code
    // not yet read.
    const std::span<std::uint8_t> coded(reader.codedBuffer.data(), n);
    if (reader.file.Read(coded) != n) return kTransReaderShortData;
    const auto decoded = DecodeRunLength(coded, spanBytes);
    if (!decoded || *decoded != span) return kTransReaderBadRun;
  }

  // With n = 5, 9 % 4 leaves 1, so 3 padding bytes are read to reach the next row header.
  if (const std::uint32_t rest = (n + 4) % 4; rest != 0) {
    std::array<std::uint8_t, 3> padding{};
    reader.file.Read(std::span(padding.data(), 4 - rest));  // the last record may end the file unpadded
  }
  return 0;
}

std::int32_t ApplyTransparencyRow(TransparencyReader* reader, const InkPlanes& planes, std::int32_t rowLength,
                                  std::int32_t count, std::int32_t start, std::int32_t row) {
  if (!reader) return kTransReaderBadRun;
  const int planeCount = reader->whiteOn ? 5 : 4;
  if (count < 0 || start < 0 || planes.count < planeCount || static_cast<std::int64_t>(start) + count > rowLength)
    return kTransReaderLineSpan;
  // After a failed record the file position no longer marks a record start, so the first code is
  // returned for every later row. The argument errors above are not stored.
  if (reader->failure < 0) return reader->failure;
  // If the first record is for row 3, the call for row 0 reads it and it stays buffered; rows 0 to
  // 2 then return 0 below with their inks unchanged.
  while (reader->currentRow < row)
    if (const std::int32_t code = ReadTransRow(*reader); code < 0) return reader->failure = code;
  if (count != reader->width) return kTransReaderWidth;
  if (reader->currentRow != row) return 0;

  std::array<std::uint16_t*, 4> colour{};
  for (std::size_t p = 0; p < colour.size(); ++p) colour[p] = planes.plane[p] + start;
  ScaleInksByGrey(colour, reader->whiteOn ? planes.plane[4] + start : nullptr, reader->rowBuffer.data(), count);
  return 0;
}

}  // namespace engine
