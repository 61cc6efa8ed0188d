// libFuzzer target: the colour data file readers on any file.
//
// Input: byte 0 picks the reader (0..2 look-up table of type 1..3, 3 and 4
// calibration without and with white, 5 and 7 AutoSetting, 6 the Gray
// curves of the separation) and, in bit 3, whether a type-1 table gets its
// weight table, in bits 4..6 the vector target of an ink table's lines, in
// bit 7 the depth a type-1 table is rebuilt for; bytes 1..3 seed the pixels,
// the line length and the curves; the rest is the file (fuzz_input.h).
// A table that opens converts a line of pixels and is rebuilt through a
// curve, then converts again; every ink line is checked against the
// reference kernel. A calibration table calibrates a line of every value; a
// Gray file separates a line in the modes that read it. Mutations know the
// file's header (data_file_mutator.h).
#include <hwy/targets.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "auto_setting.h"
#include "calibration_table.h"
#include "color_lut.h"
#include "data_file_mutator.h"
#include "fuzz_input.h"
#include "ink_lut_kernels.h"
#include "platform/modules/module_location.h"
#include "platform/testing/fuzz_scratch.h"
#include "separation_table.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  return data_file_fuzz::MutateDataFile(data, size, maxSize, seed, 4, LLVMFuzzerMutate);
}

namespace {

constexpr int kPixels = 64;

const std::string& Folder() { return platform::testing::FuzzScratchFolder(); }

// The choices the leading bytes make for the conversions.
struct Choices {
  std::uint8_t flags;
  std::uint8_t seed[3];

  int count() const { return 1 + seed[0] % kPixels; }  // the vector loops' tails at every length
};

// A line of kPixels pixels of 3 bytes (or, `wide`, 3 x uint16) with every
// case the kernels tell apart: grid points and the cells' last values,
// greys (the 254 grey too), pure primaries, repeats and any colour.
std::vector<std::uint8_t> Pixels(const Choices& c, bool wide) {
  std::vector<std::uint8_t> bytes(kPixels * 3 * (wide ? 2 : 1));
  std::uint32_t state = c.seed[0] | c.seed[1] << 8 | c.seed[2] << 16;
  const std::uint32_t top = wide ? 65535 : 255;
  auto put = [&](int i, int ch, std::uint32_t v) {
    if (wide) {
      const auto w = static_cast<std::uint16_t>(v);
      std::memcpy(&bytes[static_cast<std::size_t>(i * 3 + ch) * 2], &w, 2);
    } else {
      bytes[static_cast<std::size_t>(i * 3 + ch)] = static_cast<std::uint8_t>(v);
    }
  };
  auto gridPoint = [&](std::uint32_t k) { return k >= 16 ? top : (wide ? 4112 * k : 16 * k); };
  for (int i = 0; i < kPixels; ++i) {
    state = state * 1103515245u + 12345u;
    const std::uint32_t r = state >> 8;
    const std::uint32_t any[3] = {r % (top + 1), (r >> 8) % (top + 1), (r * 7 + (r >> 16)) % (top + 1)};
    switch (i % 8) {
      case 0: for (int ch = 0; ch < 3; ++ch) put(i, ch, any[ch]); break;
      case 1: for (int ch = 0; ch < 3; ++ch) put(i, ch, any[0]); break;  // grey
      case 2: for (int ch = 0; ch < 3; ++ch) put(i, ch, wide ? top : 254); break;
      case 3: for (int ch = 0; ch < 3; ++ch) put(i, ch, gridPoint((r >> (5 * ch)) % 17)); break;
      case 4: put(i, 0, top), put(i, 1, any[1]), put(i, 2, 0); break;  // a primary at its top
      case 5:  // a repeat of the pixel before
        std::memmove(&bytes[static_cast<std::size_t>(i) * 3 * (wide ? 2 : 1)],
                     &bytes[static_cast<std::size_t>(i - 1) * 3 * (wide ? 2 : 1)], 3 * (wide ? 2 : 1));
        break;
      case 6: for (int ch = 0; ch < 3; ++ch) put(i, ch, gridPoint(16)); break;  // the last corner
      default: for (int ch = 0; ch < 3; ++ch) put(i, ch, any[ch] | 1); break;
    }
  }
  return bytes;
}

// A tone curve on a scale with `top` as its largest value, bent by the
// seed; now and then one that a damaged file could give (past the top).
std::array<std::uint16_t, 256> Curve(const Choices& c, std::uint32_t top) {
  std::array<std::uint16_t, 256> curve{};
  const double gamma = 0.4 + c.seed[2] / 128.0;
  const bool damaged = c.seed[1] % 8 == 0;
  for (std::size_t k = 0; k < curve.size(); ++k)
    curve[k] = damaged ? static_cast<std::uint16_t>(k * 300)
                       : static_cast<std::uint16_t>(std::lround(top * std::pow(k / 255.0, gamma)));
  return curve;
}

void RunRgbLut(const Choices& c) {
  std::int32_t error = 0;
  auto lut = engine::CreateRgbLut(Folder() + "t.vll", (c.flags & fuzz_input::kWithWeights) != 0, &error);
  if (!lut) return;
  const std::vector<std::uint8_t> pixels = Pixels(c, lut->depth == 16);
  std::vector<std::uint16_t> out(kPixels * 3);
  (void)engine::ApplyRgbLutLine(lut.get(), pixels.data(), out.data(), c.count());
  const std::uint32_t top = lut->depth == 16 ? 65535 : lut->depth == 12 ? 4080 : 1020;
  const std::int32_t depth = (c.flags & fuzz_input::kRebuildForDepth10) ? 10 : lut->depth;
  if (engine::ResampleRgbLutThroughCurve(lut.get(), Curve(c, top), depth) == 0)
    (void)engine::ApplyRgbLutLine(lut.get(), pixels.data(), out.data(), c.count());
}

// An ink line through the chosen vector target, checked against the
// reference kernel.
void InkLine(const engine::ColorLut& lut, const std::vector<std::uint8_t>& rgb, std::size_t planes, int count) {
  std::vector<std::vector<std::uint16_t>> vector(planes, std::vector<std::uint16_t>(kPixels)), reference = vector;
  std::array<std::uint16_t*, 5> v{}, r{};
  for (std::size_t p = 0; p < planes; ++p) v[p] = vector[p].data(), r[p] = reference[p].data();
  if (engine::ApplyInkLutLine(&lut, rgb.data(), std::span(v.data(), planes), count, 0) != 0) return;
  engine::InkLutLineReference(lut.grid16.data(), static_cast<int>(planes), lut.channels, rgb.data(), r.data(), count,
                              0);
  if (vector != reference) __builtin_trap();
}

void RunInkLut(const Choices& c, bool white) {
  std::int32_t error = 0;
  auto lut = engine::CreateInkLut(Folder() + "t.vll", white, &error);
  if (!lut) return;
  const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
  const std::int64_t target =
      targets[(c.flags >> fuzz_input::kVectorTargetShift & fuzz_input::kVectorTargetMask) % targets.size()];
  if (target != targets.front()) hwy::SetSupportedTargetsForTest(target);
  const std::vector<std::uint8_t> pixels = Pixels(c, false);
  for (int pass = 0; pass < 2; ++pass) {
    InkLine(*lut, pixels, 4, c.count());
    if (white) InkLine(*lut, pixels, 5, c.count());
    if (pass == 0 && engine::ResampleInkLutThroughCurve(lut.get(), Curve(c, 1020)) != 0) break;
  }
  if (target != targets.front()) hwy::SetSupportedTargetsForTest(0);
}

void RunCalibration(const Choices& c, bool white) {
  std::int32_t error = 0;
  std::optional<engine::CalibrationWhite> whiteCurve;
  if (white) whiteCurve = engine::CalibrationWhite{100 * (c.seed[0] % 5), c.seed[1] % 50, (c.seed[2] & 1) != 0};
  auto table = engine::CreateCalibrationTable(Folder() + "t.vll", whiteCurve, &error);
  if (!table) return;
  std::vector<std::vector<std::uint16_t>> planes(5, std::vector<std::uint16_t>(4096));
  for (auto& plane : planes)
    for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<std::uint16_t>(i * 17);
  engine::InkPlanes ink{{planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(), planes[4].data()}, 5};
  // Only memory safety counts here: the codes are not looked at.
  (void)engine::CalibrateLine4(table.get(), ink, 4096, 0);
  (void)engine::CalibrateLine5(table.get(), ink, 4096, 0);
  (void)engine::GetWhiteCurve(table.get());
}

void RunGray(const Choices& c) {
  std::vector<std::uint16_t> rgb(kPixels * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = static_cast<std::uint16_t>((c.seed[i % 3] * 4u + i * 37u) % 1100);  // beyond 1020 too
  std::vector<std::vector<std::uint16_t>> planes(5, std::vector<std::uint16_t>(kPixels));
  std::uint16_t* pointers[5] = {planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(),
                                planes[4].data()};
  // The modes that read the file, and one of the others.
  for (const std::int32_t mode : {0, 3, static_cast<std::int32_t>(c.seed[0] % 7) - 1}) {
    std::int32_t error = 0;
    auto table = engine::CreateSeparationTable(mode, Folder() + "t.vll", &error);
    if (!table) return;
    (void)engine::SeparateLine(table.get(), rgb.data(), std::span(pointers, mode == 3 ? 5u : 4u), c.count(), 0);
  }
}

void RunAutoSetting(const Choices& c) {
  platform::OverrideModuleFolder("K315ImgPrcs.dll", Folder());
  ImgProcessSettings settings{};
  settings.autoDataFiles = 1;
  settings.printMode = c.seed[0] % 3;
  settings.inkVolumeIndex = static_cast<std::int8_t>(static_cast<std::int8_t>(c.seed[1]) % 12);  // -11..11
  settings.white.whiteOn = c.seed[2] & 1;
  (void)engine::ApplyAutoSetting(&settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  using namespace fuzz_input;
  const Choices choices{data[0], {data[1], data[2], data[3]}};
  const int reader = data[0] & kColourReaderMask;
  const bool autoSetting = reader == kAutoSetting || reader == 7;
  const std::string name = autoSetting ? "K315.vla" : "t.vll";
  if (!platform::testing::WriteScratchFile(Folder() + name, std::span(data + 4, size - 4))) return 0;
  if (reader == kRgbLut)
    RunRgbLut(choices);
  else if (reader <= kInkWhiteLut)
    RunInkLut(choices, reader == kInkWhiteLut);
  else if (reader <= kCalibrationWhite)
    RunCalibration(choices, reader == kCalibrationWhite);
  else if (reader == kGray)
    RunGray(choices);
  else
    RunAutoSetting(choices);
  return 0;
}
