// The layer-file writer: header, blank and mask records.
#include "layer_file_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "layer_file_format.h"
#include "layer_mask_kernels.h"

namespace engine {

using namespace layer_file;

namespace {

// Writes a page's key-colour mask to a file, row by row. OpenLayerFileWriter fixes the row size
// and writes the header, WriteLayerFileBand turns each pixel row into a mask or blank record
// through the shared row buffer, and CloseLayerFileWriter commits the file. Without that commit
// the output does not replace an earlier file.
std::nullptr_t Fail(std::int32_t* error, std::int32_t code) {
  if (error) *error = code;
  return nullptr;
}

[[nodiscard]] std::int32_t WriteBlankRow(platform::AtomicOutput& file) {
  if (!file.is_open()) return kLayerWriterBlankNoFile;
  static constexpr std::array<std::uint8_t, 4> kBlank = {kRecordMark, kBlankRow, 0, 0};
  return file.Write(kBlank) ? 0 : kLayerWriterBlankFailed;
}

[[nodiscard]] std::int32_t WriteMaskRow(platform::AtomicOutput& file, std::span<const std::uint8_t> bits) {
  if (!file.is_open()) return kLayerWriterMaskNoFile;
  // The length goes out high byte first, so 300 bytes are 01 2C; the width check at opening keeps
  // it within 16 bits.
  const std::array<std::uint8_t, 4> head = {kRecordMark, kMaskRow, static_cast<std::uint8_t>(bits.size() >> 8),
                                            static_cast<std::uint8_t>(bits.size())};
  if (!file.Write(head)) return kLayerWriterMaskHeadFailed;
  return file.Write(bits) ? 0 : kLayerWriterMaskBitsFailed;
}

}  // namespace

// A width of 0 is accepted and gives rows of 0 bytes. On a failure the local writer is destroyed
// uncommitted.
std::unique_ptr<LayerFileWriter> OpenLayerFileWriter(const char* path, const std::int32_t key[3],
                                                     std::int32_t width, std::int32_t* error) {
  if (error) *error = 0;
  auto writer = std::make_unique<LayerFileWriter>();
  if (key) std::copy(key, key + 3, writer->keyRgb);

  // The record's length field is 16 bits: a wider page cannot be described.
  if (width < 0 || RowBytesForWidth(width) > kMaxLayerRowBytes) return Fail(error, kLayerWriterNoRowMemory);
  writer->rowBytes = RowBytesForWidth(width);
  writer->rowBuffer.resize(static_cast<std::size_t>(writer->rowBytes));

  if (!path) return Fail(error, kLayerWriterNotCreated);
  writer->file = platform::AtomicOutput(path);
  if (!writer->file.is_open()) return Fail(error, kLayerWriterNotCreated);

  const auto rowBytes = static_cast<std::uint32_t>(writer->rowBytes);
  // Low byte first, unlike the length in a mask record: 300 is stored as 2C 01 00 00.
  const std::array<std::uint8_t, kHeaderBytes> header = {
      static_cast<std::uint8_t>(rowBytes), static_cast<std::uint8_t>(rowBytes >> 8),
      static_cast<std::uint8_t>(rowBytes >> 16), static_cast<std::uint8_t>(rowBytes >> 24)};
  if (!writer->file.Write(header)) return Fail(error, kLayerWriterHeaderFailed);
  return writer;
}

std::int32_t WriteLayerFileBand(LayerFileWriter* writer, const std::uint8_t* rgbRows, const BandInfo* band) {
  if (!writer) return kLayerWriterBadBand;
  // Compares mask bytes, not pixels: a file opened for 17 pixels has 3-byte rows and takes bands
  // 17 to 24 pixels wide.
  if (!band || band->biWidth < 0 || RowBytesForWidth(band->biWidth) != writer->rowBytes) return kLayerWriterBandWidth;

  const std::int32_t width = band->biWidth;
  // The source rows are padded to a multiple of four bytes: 5 pixels give a stride of 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  std::span<std::uint8_t> bits(writer->rowBuffer);
  for (std::int32_t i = 0; i < band->biHeight; ++i) {
    // BuildKeyMaskRow only sets bits, so without this the previous row's hits would show up in
    // this one.
    std::fill(bits.begin(), bits.end(), std::uint8_t{0});
    const bool any = rgbRows && BuildKeyMaskRow(rgbRows + i * stride, width, writer->keyRgb, bits.data());
    const std::int32_t code = any ? WriteMaskRow(writer->file, bits) : WriteBlankRow(writer->file);
    // Records written before the failure stay in the output, so the band must not simply be sent
    // again.
    if (code < 0) return code;
  }
  return 0;
}

std::int32_t CloseLayerFileWriter(std::unique_ptr<LayerFileWriter> writer) {
  if (!writer) return kLayerWriterBadClose;
  // Records are buffered: a write that fails only now must not pass as a
  // complete file, and neither may one that failed before.
  return writer->file.Commit() ? 0 : kLayerWriterBlankFailed;
}

}  // namespace engine
