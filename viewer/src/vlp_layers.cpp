// CVlpFile: layer starts, the preview geometry and its buffers, and the
// pass bookkeeping (CR-scan queue, feeds, nozzle rows).
#include <new>
#include <vector>

#include "print_data_format.h"
#include "viewer/vlp_file.h"
#include "vlp_parse_state.h"

namespace viewer {
namespace {

// Makes `buffer` `bytes` long and zero; false when no memory is left.
bool AllocZeroed(std::vector<std::uint8_t>& buffer, std::size_t bytes) {
  try {
    buffer.assign(bytes, 0);
    return true;
  } catch (const std::bad_alloc&) {
    buffer = {};
    return false;
  }
}

}  // namespace

void CVlpFile::ResetPassBookkeeping(VlpParseState& s) {
  s.feedTotal = 0;
  s.rowPosition = 0;
  s.planePosition = 0;
  s.crScanCount = 0;
  s.passIndex = 0;
  s.compression = 5;
}

int CVlpFile::OnColorStart(VlpParseState& s, std::span<const std::uint8_t>) {
  s.whiteLayer = 0;
  ResetPassBookkeeping(s);
  return AllocRasterBuffers(s);
}

int CVlpFile::OnWhiteStart(VlpParseState& s, std::span<const std::uint8_t> p) {
  s.whiteLayer = 1;
  ResetPassBookkeeping(s);
  s.orderCheck = p[0] == 0 ? 1 : 0;  // multi-level white: rows in plane order
  if (const int result = AllocRasterBuffers(s); result < 0) return result;
  if (const int result = AllocWhiteBuffer(s); result < 0) return result;
  // The first white layer is passed over when the highlight layer is shown.
  fields_.skippingLayer = fields_.showHighlight;
  return 0;
}

int CVlpFile::AllocRasterBuffers(VlpParseState& s) {
  // One geometry per job, fixed at the first layer start: every buffer of
  // the job has the same width and height, whatever records follow.
  if (dibHeader_.width == 0) {
    const std::int64_t widthDots = platenWidthDots_ >= 0
                                       ? platenWidthDots_
                                       : static_cast<std::int64_t>(fields_.xDpi * fields_.platenWidthInch);
    const std::int64_t heightDots = platenHeightDots_ >= 0
                                        ? platenHeightDots_
                                        : static_cast<std::int64_t>(fields_.yDpi * fields_.platenHeightInch);
    const std::int64_t width = (widthDots + 31) / 32 * 4 + 8;
    const std::int64_t height = heightDots / 8;
    if (height <= 0 || width * height > kMaxPreviewPixels)
      return Fail(s, kVlpIllegalPlatenSize, "illegal platen size");
    dibHeader_.width = static_cast<std::int32_t>(width);
    dibHeader_.height = static_cast<std::int32_t>(height);
  }
  const std::size_t width = static_cast<std::size_t>(dibHeader_.width);
  const std::size_t pixels = width * static_cast<std::size_t>(dibHeader_.height);
  if (s.lineBuffer.empty() && !AllocZeroed(s.lineBuffer, width))
    return Fail(s, kVlpAllocRaster, "alloc raster memory");
  if (dibBits_.empty() && !dibBits_.Allocate(pixels * 3)) return Fail(s, kVlpAllocPreview, "alloc DIB memory");
  if (cmykDensity_.empty() && !cmykDensity_.Allocate(pixels * 4))
    return Fail(s, kVlpAllocDensity, "alloc DIB memory");
  return 0;
}

int CVlpFile::AllocWhiteBuffer(VlpParseState& s) {
  const std::size_t pixels = static_cast<std::size_t>(dibHeader_.width) * static_cast<std::size_t>(dibHeader_.height);
  if (whiteDensity_.empty() && !whiteDensity_.Allocate(pixels))
    return Fail(s, kVlpAllocWhite, "alloc DIB memory");
  return 0;
}

int CVlpFile::OnCRScan(VlpParseState& s, std::span<const std::uint8_t> p) {
  if (s.headMoveMode == 0) return 0;
  if (s.crScanCount >= kMaxCRScans) return Fail(s, kVlpTooManyCRScans, "too many CR scan command");
  s.rightTrim[s.crScanCount] = print_data::GetBE16(p.data());
  s.leftOffset[s.crScanCount] = print_data::GetBE16(p.data() + 2);
  ++s.crScanCount;
  return 0;
}

int CVlpFile::OnLineFeed(VlpParseState& s, std::span<const std::uint8_t> p) {
  int result = 0;
  // A feed after printed rows moves on to the next queued CR-scan pair.
  if (s.headMoveMode == 1 && s.rowPosition > s.feedTotal) {
    if (s.passIndex + 1 >= kMaxCRScans) result = Fail(s, kVlpTooManyLineFeeds, "too many LF command");
    else ++s.passIndex;
  }
  s.feedTotal += print_data::GetBE16(p.data());
  s.rowPosition = s.feedTotal;
  return result;
}

int CVlpFile::OnZeroRaster(VlpParseState& s, std::span<const std::uint8_t>) {
  s.rowPosition += fields_.yDpi / 150;  // the nozzles are 1/150 inch apart
  return 0;
}

}  // namespace viewer
