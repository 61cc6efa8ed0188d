// CVlpFile: raster rows: order check, raw and run-length decoding into the
// line buffer, and the row's exact dot count, added at once into the density
// buffer its rows go to.
//
// Preconditions of the decoders: the line buffer exists (a layer start was
// read) and is `dibHeader_.width` bytes; every write is checked against
// that size before it is made, and every payload byte is counted, so a row
// never writes outside the line buffer nor reads past its own record.
#include <cstring>

#include "raster/row_dots.h"
#include "raster/run_length_row.h"
#include "viewer/dot_bits.h"
#include "viewer/vlp_file.h"
#include "vlp_parse_state.h"

namespace viewer {
namespace {

// Position of each plane's record within a nozzle row (K, Y, C, M order);
// index by plane number C, M, Y, K, white.
constexpr int kExpectedPosition[5] = {2, 3, 1, 0, -1};

}  // namespace

int CVlpFile::OnRasterRecord(VlpParseState& s, int plane, std::uint16_t length) {
  // A row before any layer start, or a white row with no white buffer, has
  // no place in the preview.
  if (s.lineBuffer.empty() || (plane == kPlaneWhite && whiteDensity_.empty()))
    return SetRasterErrorText(s, kVlpRasterOrder, plane);
  if (s.orderCheck) {
    // Layers that declared multi-level white carry their rows in plane
    // order; a single-level white row is a whole nozzle row of its own.
    const bool inOrder =
        plane == kPlaneWhite ? s.planePosition == 0 : s.planePosition == kExpectedPosition[plane];
    if (!inOrder) return SetRasterErrorText(s, kVlpRasterOrder, plane);
  }
  const bool paired = s.passIndex < s.crScanCount;
  const std::size_t left = paired ? s.leftOffset[s.passIndex] : 0;
  const std::size_t right = paired ? s.rightTrim[s.passIndex] : 0;
  std::size_t end = left;
  const int result = s.compression == 0 ? ReadRawRaster(s, length, left, right, &end)
                                        : ReadRunLengthRaster(s, length, left, &end);
  if (result < 0) return SetRasterErrorText(s, result, plane);
  TallyRow(s, plane, left, end);
  ++s.planePosition;
  if (plane == kPlaneM || plane == kPlaneWhite) {
    s.planePosition = 0;
    s.rowPosition += fields_.yDpi / 150;
  }
  return 0;
}

int CVlpFile::ReadRawRaster(VlpParseState& s, std::uint16_t length, std::size_t leftOffset, std::size_t rightTrim,
                            std::size_t* decodedEnd) {
  const std::size_t lineBytes = s.lineBuffer.size();
  if (leftOffset + rightTrim + length > lineBytes) return kVlpRawOverflow;
  if (length == 0 || s.file->Read(std::span(s.lineBuffer.data() + leftOffset, length)) < length)
    return kVlpRawIncomplete;
  *decodedEnd = leftOffset + length;
  return 0;
}

int CVlpFile::ReadRunLengthRaster(VlpParseState& s, std::uint16_t length, std::size_t leftOffset,
                                  std::size_t* decodedEnd) {
  // The record's payload in one piece, borrowed from the reader's block
  // where it lies whole in it (fewer bytes only where the data ends), then
  // decoded from memory: running out of it is the end of data.
  const std::span<const std::uint8_t> payload = s.file->ReadView(length, s.recordBuffer);
  const RunLengthRow row = DecodeRunLengthRow(payload, length, s.lineBuffer, leftOffset);
  if (row.code != 0) return row.code;
  *decodedEnd = row.end;
  return 0;
}

std::uint8_t* CVlpFile::DensityRow(const VlpParseState& s, int plane, std::size_t* stride) {
  std::int64_t d = s.rowPosition - s.topOffset;
  if (!s.whiteLayer) d -= s.colorShift;
  d /= 8;  // truncates toward zero
  const std::int64_t height = dibHeader_.height;
  if (d < 0 || d >= height) return nullptr;
  const std::size_t width = static_cast<std::size_t>(dibHeader_.width);
  const std::size_t row = static_cast<std::size_t>(height - 1 - d);  // the buffers are bottom-up

  bool toWhite = plane == kPlaneWhite;
  if (!toWhite && s.whiteLayer && s.orderCheck) {
    // A multi-level white layer: only the chosen bit-plane is shown.
    if (plane != fields_.selectedPlane) return nullptr;
    toWhite = true;
  }
  if (toWhite) {
    if (whiteDensity_.size() < (row + 1) * width) return nullptr;
    *stride = 1;
    return whiteDensity_.data() + row * width;
  }
  *stride = 4;
  return cmykDensity_.data() + row * width * 4 + static_cast<std::size_t>(plane);
}

void CVlpFile::TallyRow(const VlpParseState& s, int plane, std::size_t begin, std::size_t end) {
  if (end <= begin) return;
  const std::uint8_t* const line = s.lineBuffer.data() + begin;
  const std::size_t count = end - begin;
  std::uint64_t& dots = s.whiteLayer || plane == kPlaneWhite ? rowDots_.white[plane] : rowDots_.color[plane];
  std::size_t stride = 0;
  std::uint8_t* const density = DensityRow(s, plane, &stride);
  dots += density ? AddRowDots(line, count, density + begin * stride, stride) : CountDots(line, count);
}

int CVlpFile::SetRasterErrorText(VlpParseState& s, int code, int plane) {
  static constexpr const char* kTexts[] = {
      "illegal order raster. ",          "overflow raw raster. ",
      "incomplete raw raster. ",         "incomplete compress raster. ",
      "incomplete compress repeat raster. ", "overflow compress repeat raster. ",
      "overflow compress raw raster. ",  "incomplete compress raw raster. ",
  };
  static constexpr char kLetters[5] = {'C', 'M', 'Y', 'K', 'C'};
  static constexpr int kSteps[5] = {0, 1, 2, 3, 0};
  const std::size_t index = static_cast<std::size_t>(kVlpRasterOrder - code);
  if (index >= std::size(kTexts) || plane < 0 || plane > kPlaneWhite) return code;
  return Fail(s, code - kSteps[plane] * kRasterPlaneStep, std::string(kTexts[index]) + kLetters[plane]);
}

}  // namespace viewer
