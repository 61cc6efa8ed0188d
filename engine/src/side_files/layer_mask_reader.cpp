// The layer-mask reader: header, one record per line, the mask applied.
#include "layer_mask_reader.h"

#include <array>

#include "layer_file_format.h"
#include "layer_mask_kernels.h"

namespace engine {

using namespace layer_file;

namespace {

// Opens a layer file and clears inks one line at a time. OpenLayerMask reads the header once and
// sizes the row buffer. Each ApplyLayerMaskRow call then consumes the next record from the file's
// current position, so calls must follow the order of the records, one per line.
constexpr std::int32_t kMaskPlanes = 5;  // K, Y, C, M, W

std::unique_ptr<LayerMaskReader> Fail(std::int32_t* error, std::int32_t code) {
  if (error) *error = code;
  return nullptr;
}

}  // namespace

std::unique_ptr<LayerMaskReader> OpenLayerMask(const char* path, std::int32_t* error) {
  if (error) *error = 0;
  auto reader = std::make_unique<LayerMaskReader>();
  if (!path) return Fail(error, kLayerReaderNotOpened);
  reader->file = platform::FileHandle(path, platform::FileHandle::Mode::ReadExisting);
  if (!reader->file.is_open()) return Fail(error, kLayerReaderNotOpened);

  std::array<std::uint8_t, kHeaderBytes> header{};
  if (reader->file.Read(header) != header.size()) return Fail(error, kLayerReaderBadHeader);
  // Little-endian: bytes 58 02 00 00 (hex) give 600. The top byte is widened to unsigned first,
  // since shifting it as an int could reach the sign bit.
  const std::uint32_t rowBytes = header[0] | header[1] << 8 | header[2] << 16 | std::uint32_t{header[3]} << 24;
  // No record can carry a longer row; refusing it here also bounds the buffer.
  if (rowBytes > static_cast<std::uint32_t>(kMaxLayerRowBytes)) return Fail(error, kLayerReaderBadHeader);
  reader->rowBytes = static_cast<std::int32_t>(rowBytes);
  reader->rowBuffer.resize(rowBytes);
  return reader;
}

std::int32_t ApplyLayerMaskRow(LayerMaskReader* reader, const InkPlanes& planes, std::int32_t rowLength,
                               std::int32_t count, std::int32_t start) {
  if (!reader) return kLayerReaderMissing;
  // Checked before any read, so a refused call consumes no record. The sum is 64-bit because start
  // + count could overflow 32 bits.
  if (count < 0 || start < 0 || planes.count < kMaskPlanes || static_cast<std::int64_t>(start) + count > rowLength)
    return kLayerReaderLineSpan;

  std::array<std::uint8_t, kRecordHeadBytes> head{};
  if (reader->file.Read(head) != head.size()) return kLayerReaderPastEnd;
  if (head[0] != kRecordMark) return kLayerReaderBadRecord;

  std::span<const std::uint8_t> mask;  // empty: a blank row clears everything
  if (head[1] == kMaskRow) {
    // The record's length is big-endian, unlike the header's: 02 58 (hex) is 600.
    if ((head[2] << 8 | head[3]) != reader->rowBytes) return kLayerReaderRowLength;
    if (reader->file.Read(reader->rowBuffer) != reader->rowBuffer.size()) return kLayerReaderShortRow;
    mask = reader->rowBuffer;
  } else if (head[1] != kBlankRow || head[2] != 0 || head[3] != 0) {
    return kLayerReaderBadRecord;
  }

  // Moving each pointer by start puts mask bit 0 on pixel start.
  std::array<std::uint16_t*, kMaskPlanes> line{};
  for (std::size_t p = 0; p < line.size(); ++p) line[p] = planes.plane[p] + start;
  ApplyMaskBits(line, count, mask);
  return 0;
}

}  // namespace engine
