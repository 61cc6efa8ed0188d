// The transparency writer: header, row header, row data head and data.
#include "transparency_writer.h"

#include <algorithm>
#include <array>

#include "raster_compression.h"
#include "transparency_format.h"
#include "transparency_kernels.h"

namespace engine {

using namespace trans_file;

namespace {

// Writes a page's grey layer as records through a borrowed PrintDataWriter, which must outlive the
// TransWriter. OpenTransWriter sends the header, WriteTransBand turns each row into grey in the
// shared greyRow, and EmitTransRow trims, codes and sends it; CloseTransWriter ends the stream.
// Bands must come in increasing row order, since records go out as they are made.
void PutBE16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}

bool Send(PrintDataWriter& w, std::span<const std::uint8_t> piece) { return SendPiece(w, piece, 1, w.stream) >= 0; }

// One row that is not entirely white: its row header, data head and data.
[[nodiscard]] std::int32_t EmitTransRow(TransWriter& writer, std::int32_t rowNumber) {
  const std::uint8_t* grey = writer.greyRow.data();
  const auto width = static_cast<std::size_t>(writer.width);
  std::size_t left = 0, right = 0;
  while (left < width && grey[left] == 255) ++left;
  // An all-white row gets no record. Past this point some value differs from 255, which also stops
  // the next loop: 255 255 10 20 255 gives left 2, right 1 and a span of 2.
  if (left == width) return 0;
  while (grey[width - 1 - right] == 255) ++right;
  const std::span<const std::uint8_t> span(grey + left, width - left - right);

  std::span<const std::uint8_t> data = span;
  const auto coded = CompressRunLength(span, writer.codeBuffer);
  // For a span of 100 the limit is 80: 78 coded bytes are kept, 79 are not. Kept code is thus
  // shorter than the span, which is how a reader tells it from raw data.
  if (coded && static_cast<std::size_t>(*coded) + 1 < span.size() * kRunLengthThresholdPercent / 100)
    data = std::span<const std::uint8_t>(writer.codeBuffer.data(), *coded);

  if (!writer.transWriter) return kTransWriterRowHeaderNoWriter;
  std::array<std::uint8_t, kRowHeaderBytes> rowHeader{};
  std::copy(kRowHeaderMark.begin(), kRowHeaderMark.end(), rowHeader.begin());
  rowHeader[7] = kBitsPerGrey;
  PutBE16(&rowHeader[8], static_cast<std::uint32_t>(rowNumber));
  if (!Send(*writer.transWriter, rowHeader)) return kTransWriterRowHeaderFailed;

  std::array<std::uint8_t, kRowDataHeadBytes> head{};
  std::copy(kRowDataMark.begin(), kRowDataMark.end(), head.begin());
  // Only the low half of the 32-bit length is set; bytes 4 and 5 stay zero. 300 data bytes store
  // 304, and the width limit keeps the sum within 16 bits.
  PutBE16(&head[6], static_cast<std::uint32_t>(data.size() + 4));
  PutBE16(&head[8], static_cast<std::uint32_t>(left));
  PutBE16(&head[10], static_cast<std::uint32_t>(right));
  if (!Send(*writer.transWriter, head)) return kTransWriterDataHeadFailed;
  return Send(*writer.transWriter, data) ? 0 : kTransWriterDataFailed;
}

}  // namespace

std::unique_ptr<TransWriter> OpenTransWriter(PrintDataWriter* colourWriter, std::int32_t width, std::int32_t a,
                                             std::int32_t b, std::int32_t* error) {
  auto fail = [error](std::int32_t code) {
    if (error) *error = code;
    return nullptr;
  };
  if (error) *error = 0;
  auto writer = std::make_unique<TransWriter>();
  // The header's width and the data length are 16-bit fields.
  if (width < 1 || width > kMaxTransWidth) return fail(kTransWriterNoRowMemory);
  writer->width = width;
  writer->greyRow.resize(static_cast<std::size_t>(width));
  writer->codeBuffer.resize(static_cast<std::size_t>(width));
  if (!colourWriter) return fail(kTransWriterNoSession);
  writer->transWriter = colourWriter;

  std::array<std::uint8_t, kHeaderBytes> header{};
  std::copy(kHeaderMark.begin(), kHeaderMark.end(), header.begin());
  header[7] = kBitsPerGrey;
  PutBE16(&header[8], static_cast<std::uint32_t>(width));
  // Only the low byte of a and b is kept: 300 becomes 44.
  header[10] = static_cast<std::uint8_t>(a);
  header[11] = static_cast<std::uint8_t>(b);
  if (!Send(*colourWriter, header)) return fail(kTransWriterHeaderFailed);
  return writer;
}

std::int32_t WriteTransBand(TransWriter* writer, const std::uint8_t* rgbRows, const BandInfo* band,
                            std::int32_t firstRow) {
  if (!writer) return kTransWriterBadBand;
  if (!band || band->biWidth != writer->width) return kTransWriterBandMismatch;
  if (!rgbRows || band->biHeight <= 0) return 0;
  // Row numbers are 16-bit: a row the records cannot number is refused
  // before anything of the band is written.
  if (firstRow < 0 || static_cast<std::int64_t>(firstRow) + band->biHeight - 1 > kMaxTransRow)
    return kTransWriterBandMismatch;

  // Input rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
  const std::size_t stride = (static_cast<std::size_t>(writer->width) * 3 + 3) / 4 * 4;
  for (std::int32_t i = 0; i < band->biHeight; ++i) {
    RgbRowToGrey(rgbRows + i * stride, writer->width, writer->greyRow.data());
    // The first failure ends the band; records already sent are not taken back.
    if (const std::int32_t code = EmitTransRow(*writer, firstRow + i); code < 0) return code;
  }
  return 0;
}

// Takes ownership, so the TransWriter is freed on return while the borrowed colour writer is not.
std::int32_t CloseTransWriter(std::unique_ptr<TransWriter> writer) {
  if (!writer) return kTransWriterBadClose;
  return SendEndOfStream(writer->transWriter);
}

}  // namespace engine
