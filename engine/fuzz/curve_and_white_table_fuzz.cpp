// libFuzzer target: the Improve and Chroma curve readers and the white
// adjustment table's text reader on any file.
//
// Input: (byte 0 & 0x7F) % 3 picks the reader (0 white adjustment text,
// 1 Improve file, 2 Chroma file) and bit 7 whether the engine's entry takes
// the file from the data folder (the white table attached to a colour stage,
// a look-up table rebuilt through the Improve curve, the Chroma file by its
// name) or the reader is given the file; byte 1 is the level (signed, beyond
// the valid range too); bytes 2..3 seed the pixels and byte 3 the white
// table's start; the rest is the file (fuzz_input.h). A table that reads
// works on a row of pixels.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "chroma_adjust.h"
#include "color_lut.h"
#include "color_stage.h"
#include "data_folder.h"
#include "fuzz_input.h"
#include "improve_table.h"
#include "ink_front.h"
#include "platform/modules/module_location.h"
#include "platform/testing/fuzz_scratch.h"
#include "white_adjust_table.h"

namespace {

constexpr std::size_t kPixels = 64;

const std::string& Folder() { return platform::testing::FuzzScratchFolder(); }

// Pixels of every kind the readers' tables tell apart: colours, greys, the
// 254 grey, primaries and runs of one colour.
std::vector<std::uint8_t> Pixels(std::uint8_t a, std::uint8_t b) {
  std::vector<std::uint8_t> pixels(kPixels * 3);
  std::uint32_t state = a | b << 8;
  for (std::size_t i = 0; i < pixels.size(); i += 3) {
    state = state * 1103515245u + 12345u;
    const auto v = static_cast<std::uint8_t>(state >> 16), w = static_cast<std::uint8_t>(state >> 24);
    std::uint8_t* p = &pixels[i];
    switch (i / 3 % 8) {
      case 0: p[0] = v, p[1] = w, p[2] = static_cast<std::uint8_t>(v ^ w); break;
      case 1: p[0] = p[1] = p[2] = v; break;
      case 2: p[0] = p[1] = p[2] = 254; break;
      case 3: std::memcpy(p, p - 3, 3); break;
      case 4: p[0] = 255, p[1] = v, p[2] = 0; break;
      default: p[0] = v, p[1] = static_cast<std::uint8_t>(w & 0xF0), p[2] = static_cast<std::uint8_t>(v + w); break;
    }
  }
  return pixels;
}

void RunWhiteAdjust(std::span<const std::uint8_t> file, bool fromDataFolder, std::int32_t highlight,
                    std::int32_t start, const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint16_t> white(kPixels + 1, 65280);
  if (!fromDataFolder) {
    const auto percents = engine::ParseWhiteAdjustText(file);
    if (!percents) return;
    auto table = engine::MakeWhiteAdjustTable(*percents, kPixels, start, highlight);
    (void)engine::AdjustWhiteLine(table.get(), pixels, white);
    return;
  }
  if (!platform::testing::WriteScratchFile(Folder() + std::string(engine::kWhiteAdjustFileName), file)) return;
  engine::ColorStage stage;
  stage.width = kPixels;
  stage.start = start;
  ImgProcessSettings settings{};
  settings.white.highlightLevel = highlight;
  if (engine::AttachWhiteAdjust(stage, settings) != 0) return;
  std::vector<std::vector<std::uint16_t>> planes(5, white);
  engine::InkPlanes ink{{planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(), planes[4].data()}, 5};
  // The row as the colour stage hands it over, and one that has no pixels.
  (void)stage.whiteAdjust({pixels.data(), kPixels, ink, 0, static_cast<std::int32_t>(white.size()), 0});
  (void)stage.whiteAdjust({nullptr, kPixels, ink, 0, static_cast<std::int32_t>(white.size()), 1});
}

void RunImprove(std::span<const std::uint8_t> file, bool fromDataFolder, std::int32_t level) {
  const std::string path = Folder() + "t.vlia";
  if (!platform::testing::WriteScratchFile(path, file)) return;
  if (!fromDataFolder) {
    std::int32_t error = 0;
    auto table = engine::CreateImproveTable(path, level, error);
    (void)engine::GetImproveCurve(table.get(), error);
    return;
  }
  // The session's ink table rebuilt through the curve, as the ink front does.
  engine::ColorLut lut;
  lut.kind = 2;
  lut.channels = 4;
  lut.grid16.assign(static_cast<std::size_t>(engine::kGridEntries) * 4, 512);
  ImgProcessSettings settings{};
  settings.improveLevel = level;
  std::memcpy(settings.improvePath, path.c_str(), path.size() + 1);
  (void)engine::RebuildThroughImprove(lut, settings);
}

void RunChroma(std::span<const std::uint8_t> file, bool fromDataFolder, std::int32_t level,
               std::vector<std::uint8_t> pixels) {
  const std::string path = Folder() + (fromDataFolder ? std::string(engine::kChromaFileName) : "t.vlcp");
  if (!platform::testing::WriteScratchFile(path, file)) return;
  engine::Curve256 curve{};
  const std::int32_t code =
      fromDataFolder ? engine::ReadChromaFile(level, curve) : engine::ReadChromaFileAt(path, level, curve);
  if (code != 0) return;
  for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) engine::AdjustChroma(pixels[i], pixels[i + 1], pixels[i + 2], curve);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static const bool dataFolder = [] {
    platform::OverrideModuleFolder(engine::kFirstGenerationModule, Folder());
    return true;
  }();
  (void)dataFolder;
  const std::span<const std::uint8_t> file(data + 4, size - 4);
  const bool fromDataFolder = (data[0] & fuzz_input::kFromDataFolder) != 0;
  const std::int32_t level = static_cast<std::int8_t>(data[1]) % 50;  // beyond 0..40 on both sides too
  switch ((data[0] & 0x7F) % 3) {
    case fuzz_input::kWhiteAdjustText:
      RunWhiteAdjust(file, fromDataFolder, 100 * (data[1] % 6), static_cast<std::int8_t>(data[3]) % 4,
                     Pixels(data[2], data[3]));
      return 0;
    case fuzz_input::kImproveFile:
      RunImprove(file, fromDataFolder, level);
      return 0;
    default:  // fuzz_input::kChromaFile
      RunChroma(file, fromDataFolder, level, Pixels(data[2], data[3]));
      return 0;
  }
}
