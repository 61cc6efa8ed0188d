// libFuzzer target: the layer-mask and transparency readers on any file.
//
// Input: byte 0 picks the reader (even: layer mask, odd: transparency) and,
// in bit 1, white on; byte 1 the line width of a layer mask (1..256); the
// rest is the file (fuzz_input.h). Up to 64 lines are converted, as the
// colour stage would.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_input.h"
#include "layer_mask_reader.h"
#include "platform/files.h"
#include "platform/testing/fuzz_scratch.h"
#include "transparency_reader.h"

namespace {

constexpr std::int32_t kLines = 64;
constexpr std::int32_t kMaxTransWidth = 1 << 12;  // wider streams stop after opening

const std::string& InputPath() {
  static const std::string path = platform::testing::FuzzScratchFolder() + "side-file";
  return path;
}

void RunLayerMask(std::int32_t width) {
  std::int32_t error = 0;
  auto reader = engine::OpenLayerMask(InputPath().c_str(), &error);
  if (!reader) return;
  auto buffer = engine::CreatePlaneBuffer(1, width + 4, 5, true);
  const engine::InkPlanes planes = engine::InkPlanesOf(buffer->row(0), true);
  for (std::int32_t line = 0; line < kLines; ++line)
    if (engine::ApplyLayerMaskRow(reader.get(), planes, width + 4, width, 2) < 0) break;
}

void RunTransparency(bool white) {
  std::int32_t error = 0;
  auto reader = engine::OpenTransparency(InputPath().c_str(), white, &error);
  if (!reader || reader->width > kMaxTransWidth) return;
  auto buffer = engine::CreatePlaneBuffer(1, reader->width + 4, 5, true);
  if (!buffer) return;
  const engine::InkPlanes planes = engine::InkPlanesOf(buffer->row(0), true);
  for (std::int32_t line = 0; line < kLines; ++line)
    if (engine::ApplyTransparencyRow(reader.get(), planes, reader->width + 4, reader->width, 2, line) < 0) break;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  if (!platform::WriteWholeFile(InputPath(), std::span(data + 2, size - 2))) return 0;
  if (data[0] & fuzz_input::kTransparency)
    RunTransparency((data[0] & fuzz_input::kSideWhite) != 0);
  else
    RunLayerMask(data[1] + 1);
  return 0;
}
