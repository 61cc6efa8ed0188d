// libFuzzer target: the colour data file readers on any file.
//
// Input: byte 0 picks the reader (0..2 look-up table of type 1..3, 3 and 4
// calibration without and with white, 5 and 7 AutoSetting, 6 the Gray
// curves of the separation) and, in bit 3, whether a type-1 table gets its
// weight table; bytes 1..3 seed the pixels; the rest is the file
// (fuzz_input.h). A table that opens converts a line of pixels and is
// rebuilt through a curve; a calibration table calibrates a line of every
// value; a Gray file separates a line in both modes that read it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <optional>
#include <vector>

#include "auto_setting.h"
#include "calibration_table.h"
#include "color_lut.h"
#include "fuzz_input.h"
#include "platform/files.h"
#include "platform/testing/fuzz_scratch.h"
#include "platform/module_location.h"
#include "separation_table.h"

namespace {

constexpr int kPixels = 64;

const std::string& Folder() { return platform::testing::FuzzScratchFolder(); }

std::vector<std::uint8_t> Pixels(const std::uint8_t seed[3]) {
  std::vector<std::uint8_t> pixels(kPixels * 3 * 2);
  std::uint32_t state = seed[0] | seed[1] << 8 | seed[2] << 16;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    state = state * 1103515245u + 12345u;
    pixels[i] = (i % 7 == 0) ? 255 : static_cast<std::uint8_t>(state >> 16);
  }
  return pixels;
}

void RunLut(int type, bool weights, const std::vector<std::uint8_t>& pixels) {
  const std::string path = Folder() + "t.vll";
  std::int32_t error = 0;
  auto lut = type == 1 ? engine::CreateRgbLut(path, weights, &error) : engine::CreateInkLut(path, type == 3, &error);
  if (!lut) return;
  std::array<std::uint16_t, 256> curve{};
  for (std::size_t k = 0; k < 256; ++k) curve[k] = static_cast<std::uint16_t>(pixels[k] * 300);
  if (type == 1) {
    std::vector<std::uint16_t> out(kPixels * 3);
    (void)engine::ApplyRgbLutLine(lut.get(), pixels.data(), out.data(), kPixels);
    (void)engine::ResampleRgbLutThroughCurve(lut.get(), curve, lut->depth);
    (void)engine::ApplyRgbLutLine(lut.get(), pixels.data(), out.data(), kPixels);
    return;
  }
  std::vector<std::vector<std::uint16_t>> planes(5, std::vector<std::uint16_t>(kPixels));
  std::uint16_t* pointers[5] = {planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(),
                                planes[4].data()};
  (void)engine::ApplyInkLutLine(lut.get(), pixels.data(), std::span(pointers, type == 3 ? 5u : 4u), kPixels, 0);
  (void)engine::ResampleInkLutThroughCurve(lut.get(), curve);
  (void)engine::ApplyInkLutLine(lut.get(), pixels.data(), std::span(pointers, 4u), kPixels, 0);
}

void RunCalibration(bool white, const std::uint8_t seed[3]) {
  std::int32_t error = 0;
  std::optional<engine::CalibrationWhite> whiteCurve;
  if (white) whiteCurve = engine::CalibrationWhite{100 * (seed[0] % 5), seed[1] % 50, (seed[2] & 1) != 0};
  auto table = engine::CreateCalibrationTable(Folder() + "t.vll", whiteCurve, &error);
  if (!table) return;
  std::vector<std::vector<std::uint16_t>> planes(5, std::vector<std::uint16_t>(4096));
  for (auto& plane : planes)
    for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<std::uint16_t>(i * 17);
  engine::InkPlanes ink{{planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(), planes[4].data()}, 5};
  // Only memory safety counts here: the codes are not looked at.
  (void)engine::CalibrateLine4(table.get(), ink, 4096, 0);
  (void)engine::CalibrateLine5(table.get(), ink, 4096, 0);
}

void RunGray(const std::uint8_t seed[3]) {
  std::vector<std::uint16_t> rgb(kPixels * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = static_cast<std::uint16_t>((seed[i % 3] * 4u + i * 37u) % 1100);  // beyond 1020 too
  std::vector<std::vector<std::uint16_t>> planes(5, std::vector<std::uint16_t>(kPixels));
  std::uint16_t* pointers[5] = {planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(),
                                planes[4].data()};
  for (const std::int32_t mode : {0, 3}) {
    std::int32_t error = 0;
    auto table = engine::CreateSeparationTable(mode, Folder() + "t.vll", &error);
    if (!table) return;
    (void)engine::SeparateLine(table.get(), rgb.data(), std::span(pointers, mode == 3 ? 5u : 4u), kPixels, 0);
  }
}

void RunAutoSetting(const std::uint8_t seed[3]) {
  platform::OverrideModuleFolder("K315ImgPrcs.dll", Folder());
  ImgProcessSettings settings{};
  settings.autoDataFiles = 1;
  settings.printMode = seed[0] % 3;
  settings.inkVolumeIndex = static_cast<std::int8_t>(seed[1]);
  settings.white.whiteOn = seed[2] & 1;
  (void)engine::ApplyAutoSetting(&settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  using namespace fuzz_input;
  const int reader = data[0] & kColourReaderMask;
  const bool autoSetting = reader == kAutoSetting || reader == 7;
  const std::string name = autoSetting ? "K315.vla" : "t.vll";
  if (!platform::WriteWholeFile(Folder() + name, std::span(data + 4, size - 4))) return 0;
  const std::vector<std::uint8_t> pixels = Pixels(data + 1);
  if (reader <= kInkWhiteLut)
    RunLut(reader + 1, (data[0] & kWithWeights) != 0, pixels);
  else if (reader <= kCalibrationWhite)
    RunCalibration(reader == kCalibrationWhite, data + 1);
  else if (reader == kGray)
    RunGray(data + 1);
  else
    RunAutoSetting(data + 1);
  return 0;
}
