// A plane row made ready for its raster record: trim, mask, code, switch.
//
// Runs for every plane of every printed nozzle row. Preconditions as
// stated in pass_emitter.h; the emitter's buffers hold rowBytes bytes.
#include <cstring>

#include "pass_emitter.h"

namespace engine {
namespace {

void MaskBytes(std::uint8_t* out, const std::uint8_t* in, std::size_t n, std::uint8_t mask) {
  const std::uint64_t wideMask = mask * 0x0101010101010101ull;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, in + i, sizeof w);
    w &= wideMask;
    std::memcpy(out + i, &w, sizeof w);
  }
  for (; i < n; ++i) out[i] = in[i] & mask;
}

}  // namespace

PreparedRow PrepareRasterRow(PassEmitter& e, const std::uint8_t* planeRow, std::int32_t left, std::int32_t right,
                             std::int32_t count) {
  const auto trimmed = static_cast<std::size_t>(e.rowBytes - left - right);
  const std::uint8_t* raw = planeRow + left;
  if (e.multiPass) {
    std::uint8_t* masked = e.maskBuffer.data() + left;
    MaskBytes(masked, raw, trimmed, count == 0 ? kFirstPrintingMask : kSecondPrintingMask);
    raw = masked;
  }
  const std::span<const std::uint8_t> rawRow(raw, trimmed);

  std::optional<std::size_t> coded;
  if (e.mode == 1) {
    coded = CompressRunLength(rawRow, e.codeBuffer);
    // The code must stay below the threshold's share of the raw row, with
    // one byte to spare.
    const auto limit = static_cast<std::int64_t>(trimmed) * e.threshold / 100;
    if (coded && static_cast<std::int64_t>(*coded) + 1 >= limit) coded.reset();
  } else if (e.mode == 2 && e.zlib) {
    coded = e.zlib->compress(rawRow, e.codeBuffer);
  }

  PreparedRow prepared;
  if (coded) {
    prepared.bytes = std::span<const std::uint8_t>(e.codeBuffer.data(), *coded);
    if (!e.compressedActive) {
      prepared.code = WriteCompressRecord(e.writer, e.mode);
      e.compressedActive = 1;
    }
  } else {
    prepared.bytes = rawRow;
    if (e.compressedActive) {
      prepared.code = WriteCompressRecord(e.writer, 0);
      e.compressedActive = 0;
    }
  }
  return prepared;
}

}  // namespace engine
