// libFuzzer target: the Improve and Chroma curve readers and the white
// adjustment table's text reader on any file.
//
// Input: byte 0 picks the reader (0 white adjustment text, 1 Improve file,
// 2 Chroma file) and byte 1 the level; bytes 2..3 seed the pixels; the rest
// is the file (fuzz_input.h). A table that reads works on a row of pixels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chroma_adjust.h"
#include "fuzz_input.h"
#include "improve_table.h"
#include "platform/files.h"
#include "platform/testing/fuzz_scratch.h"
#include "white_adjust_table.h"

namespace {

constexpr std::size_t kPixels = 64;

const std::string& Folder() { return platform::testing::FuzzScratchFolder(); }

std::vector<std::uint8_t> Pixels(std::uint8_t a, std::uint8_t b) {
  std::vector<std::uint8_t> pixels(kPixels * 3);
  std::uint32_t state = a | b << 8;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    state = state * 1103515245u + 12345u;
    pixels[i] = (i % 11 == 0) ? 254 : static_cast<std::uint8_t>(state >> 16);
  }
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::span<const std::uint8_t> file(data + 4, size - 4);
  const std::vector<std::uint8_t> pixels = Pixels(data[2], data[3]);
  const std::int32_t level = data[1] % 50;  // beyond 40 too
  switch (data[0] % 3) {
    case fuzz_input::kWhiteAdjustText: {
      const auto percents = engine::ParseWhiteAdjustText(file);
      if (!percents) return 0;
      auto table = engine::MakeWhiteAdjustTable(*percents, kPixels, 1, 100 * (data[1] % 6));
      std::vector<std::uint16_t> white(kPixels + 1, 65280);
      (void)engine::AdjustWhiteLine(table.get(), pixels, white);
      return 0;
    }
    case fuzz_input::kImproveFile: {
      if (!platform::WriteWholeFile(Folder() + "t.vlia", file)) return 0;
      std::int32_t error = 0;
      (void)engine::CreateImproveTable(Folder() + "t.vlia", level, error);
      return 0;
    }
    default: {  // fuzz_input::kChromaFile
      if (!platform::WriteWholeFile(Folder() + "t.vlcp", file)) return 0;
      engine::Curve256 curve{};
      if (engine::ReadChromaFileAt(Folder() + "t.vlcp", level, curve) != 0) return 0;
      for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        engine::AdjustChroma(pixels[i], pixels[i + 1], pixels[i + 2], curve);
      return 0;
    }
  }
}
