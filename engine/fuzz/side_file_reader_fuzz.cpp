// libFuzzer target: the layer-mask and transparency readers on any file.
//
// Input: byte 0 picks the reader (even: layer mask, odd: transparency), in
// bit 1 white on, and in its other bits how the calls go wrong (fuzz_input.h:
// a line without white, a span that does not fit, no place for the open's
// code, no file, a row asked for again after a failure); byte 1 the line
// width of a layer mask (1..256); the rest is the file. Up to 64 lines are
// converted, as the colour stage would; a reader that did not open is
// still asked for a row, as a caller that missed the failure would.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_input.h"
#include "layer_mask_reader.h"
#include "platform/testing/fuzz_scratch.h"
#include "transparency_reader.h"

namespace {

constexpr std::int32_t kLines = 64;
constexpr std::int32_t kMaxTransWidth = 1 << 12;  // wider streams stop after opening
constexpr std::int32_t kStart = 2;                // the line's offset in its row

const std::string& InputPath() {
  static const std::string path = platform::testing::FuzzScratchFolder() + "side-file";
  return path;
}

const std::string& MissingPath() {
  static const std::string path = platform::testing::FuzzScratchFolder() + "no-such-side-file";
  return path;
}

// How the target calls a reader, from byte 0.
struct Calls {
  explicit Calls(std::uint8_t flags) : flags(flags) {}
  std::uint8_t flags;

  bool has(std::uint8_t flag) const { return (flags & flag) != 0; }
  const char* path() const { return has(fuzz_input::kSideNoFile) ? MissingPath().c_str() : InputPath().c_str(); }
  std::int32_t* error(std::int32_t& code) const { return has(fuzz_input::kSideNoErrorCode) ? nullptr : &code; }
  bool white() const { return !has(fuzz_input::kSideFourPlanes); }
  // The span of a line of `width` in a row of width + 2 x kStart positions.
  void span(std::int32_t width, std::int32_t& count, std::int32_t& start) const {
    count = width, start = kStart;
    switch (flags & fuzz_input::kSideSpanMask) {
      case fuzz_input::kSideSpanNarrower: count = width - 1; break;
      case fuzz_input::kSideSpanPastRow: start = 2 * kStart + 1; break;
      case fuzz_input::kSideSpanNegative: start = -1; break;
      default: break;
    }
  }
};

void RunLayerMask(const Calls& calls, std::int32_t width) {
  std::int32_t error = 0;
  auto reader = engine::OpenLayerMask(calls.path(), calls.error(error));
  auto buffer = engine::CreatePlaneBuffer(1, width + 2 * kStart, 5, true);
  const engine::InkPlanes planes = engine::InkPlanesOf(buffer->row(0), calls.white());
  std::int32_t count = 0, start = 0;
  calls.span(width, count, start);
  for (std::int32_t line = 0; line < kLines; ++line)
    if (engine::ApplyLayerMaskRow(reader.get(), planes, width + 2 * kStart, count, start) < 0) {
      if (calls.has(fuzz_input::kSideCallAgain))
        (void)engine::ApplyLayerMaskRow(reader.get(), planes, width + 2 * kStart, count, start);
      break;
    }
}

void RunTransparency(const Calls& calls) {
  std::int32_t error = 0;
  auto reader = engine::OpenTransparency(calls.path(), calls.has(fuzz_input::kSideWhite), calls.error(error));
  const std::int32_t width = reader ? reader->width : 8;
  if (width > kMaxTransWidth) return;
  auto buffer = engine::CreatePlaneBuffer(1, width + 2 * kStart, 5, true);
  if (!buffer) return;
  const engine::InkPlanes planes = engine::InkPlanesOf(buffer->row(0), calls.white());
  std::int32_t count = 0, start = 0;
  calls.span(width, count, start);
  for (std::int32_t line = 0; line < kLines; ++line)
    if (engine::ApplyTransparencyRow(reader.get(), planes, width + 2 * kStart, count, start, line) < 0) {
      if (calls.has(fuzz_input::kSideCallAgain))
        (void)engine::ApplyTransparencyRow(reader.get(), planes, width + 2 * kStart, count, start, line);
      break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  if (!platform::testing::WriteScratchFile(InputPath(), std::span(data + 2, size - 2))) return 0;
  const Calls calls(data[0]);
  if (calls.has(fuzz_input::kTransparency))
    RunTransparency(calls);
  else
    RunLayerMask(calls, data[1] + 1);
  return 0;
}
