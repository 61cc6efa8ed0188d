// Pixels per second of ApplyInkLutLine (the vector kernel) on photo-like
// rows (a photograph tiled across a platen-wide row) and on noise (no two
// neighbours equal), and of the reference loop it replaced on the same rows.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "color_lut.h"
#include "ink_front.h"
#include "ink_lut_kernels.h"

namespace {

constexpr int kRowWidth = 4800;  // 16 inches at 300 dpi

// A smooth type-3 or type-2 table, as the default data set's ink model.
std::unique_ptr<engine::ColorLut> MakeTable(bool white) {
  auto lut = std::make_unique<engine::ColorLut>();
  lut->kind = white ? 3 : 2;
  lut->channels = white ? 5 : 4;
  // Each grid node stores its channels side by side, with r the slowest index and b the fastest.
  // The index i just counts up, so the nesting of the loops alone decides where a value lands.
  lut->grid16.resize(static_cast<std::size_t>(engine::kGridEntries * lut->channels));
  std::size_t i = 0;
  for (int r = 0; r < 17; ++r)
    for (int g = 0; g < 17; ++g)
      for (int b = 0; b < 17; ++b) {
        const double c = 1 - engine::GridCoordinate(r) / 255.0, m = 1 - engine::GridCoordinate(g) / 255.0,
                     y = 1 - engine::GridCoordinate(b) / 255.0;
        // As long as c, m and y lie between 0 and 1, the square of the smallest cannot exceed any
        // of them, so the subtractions below never go negative before the cast to unsigned.
        const double k = std::pow(std::min({c, m, y}), 2);
        // For c = m = y = 0.75, k is 0.5625 and is stored as 2295; the other three inks keep
        // 0.1875 each, stored as 765, and the fifth channel is 2 * 0.25 = 0.5, stored as 2040.
        const double values[5] = {k, y - k, c - k, m - k, std::min(1.0, 2 * (1 - std::min({c, m, y})))};
        for (int ch = 0; ch < lut->channels; ++ch) lut->grid16[i++] = static_cast<std::uint16_t>(values[ch] * 4080);
      }
  return lut;
}

// Rows of the photograph, each tiled to the row width; synthetic gradients
// with grain when the photograph cannot be read.
std::vector<std::vector<std::uint8_t>> PhotoRows() {
  std::vector<std::vector<std::uint8_t>> rows;
  png_image image{};
  // libpng's simplified reader wants a zeroed structure with its version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  const std::string path = std::string(PX_TEST_IMAGES) + "/astronaut.png";
  if (png_image_begin_read_from_file(&image, path.c_str())) {
    // Set after the header is read, which fills in the file's own format, and before the size is
    // computed, which depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the stride below relies on. A successful
    // read releases the image itself, so the early return needs no png_image_free.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
      const std::size_t stride = image.width * 3u;
      for (std::size_t y = 0; y < image.height; ++y) {
        std::vector<std::uint8_t> row(kRowWidth * 3);
        // The stride is a multiple of 3, so wrapping at the photograph's right edge starts again
        // at a red byte and the channels stay in step.
        for (std::size_t x = 0; x < row.size(); ++x) row[x] = pixels[y * stride + x % stride];
        rows.push_back(std::move(row));
      }
      return rows;
    }
  }
  png_image_free(&image);
  std::mt19937 random(1);
  for (int y = 0; y < 256; ++y) {
    std::vector<std::uint8_t> row(kRowWidth * 3);
    // The ramp rises by one every 19 pixels, and the grain adds -2 to 2. At x = 190, y = 10,
    // channel 2 gives 10 + 30 = 40, so 38 to 42. Without the clamp, 255 + 2 would wrap to 1.
    for (int x = 0; x < kRowWidth; ++x)
      for (int ch = 0; ch < 3; ++ch)
        row[static_cast<std::size_t>(x * 3 + ch)] =
            static_cast<std::uint8_t>(std::clamp<int>((x / 19 + y * (ch + 1)) % 256 + int(random() % 5) - 2, 0, 255));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::vector<std::uint8_t>> NoiseRows() {
  // The fixed seed gives the same noise on every run, so the kernel and the reference loop get
  // identical rows.
  std::mt19937 random(2);
  std::vector<std::vector<std::uint8_t>> rows(64, std::vector<std::uint8_t>(kRowWidth * 3));
  for (auto& row : rows)
    for (auto& v : row) v = static_cast<std::uint8_t>(random());
  return rows;
}

// Rows must not be empty, since the row index is taken modulo their count.
void RunInkLut(benchmark::State& state, bool white, const std::vector<std::vector<std::uint8_t>>& rows) {
  const auto lut = MakeTable(white);
  const int planeCount = white ? 5 : 4;
  std::vector<std::vector<std::uint16_t>> planes(static_cast<std::size_t>(planeCount),
                                                 std::vector<std::uint16_t>(kRowWidth));
  std::vector<std::uint16_t*> pointers;
  // The pointers stay valid only while the plane vectors are not resized.
  for (auto& p : planes) pointers.push_back(p.data());
  std::size_t next = 0;
  for (auto _ : state) {
    if (engine::ApplyInkLutLine(lut.get(), rows[next].data(), pointers, kRowWidth, 0) != 0) {
      state.SkipWithError("the look-up failed");
      break;
    }
    // Together with the clobber, this makes the compiler treat the plane samples as used, so the
    // stores cannot be dropped.
    benchmark::DoNotOptimize(planes[0].data());
    benchmark::ClobberMemory();
    next = (next + 1) % rows.size();
  }
  // Counts pixels, not plane samples, so the four-plane and five-plane rates share one unit.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRowWidth);
}

void BM_InkLutFivePlanesPhoto(benchmark::State& state) {
  // Static, because the library may call the function several times while it settles the iteration
  // count; the photograph is then decoded once.
  static const auto rows = PhotoRows();
  RunInkLut(state, true, rows);
}
void BM_InkLutFourPlanesPhoto(benchmark::State& state) {
  static const auto rows = PhotoRows();
  RunInkLut(state, false, rows);
}
void BM_InkLutFivePlanesNoise(benchmark::State& state) {
  static const auto rows = NoiseRows();
  RunInkLut(state, true, rows);
}

// The reference loop on the same rows, for comparison.
void RunReference(benchmark::State& state, const std::vector<std::vector<std::uint8_t>>& rows) {
  // Always the five-channel table, so these figures compare with the five-plane runs only.
  const auto lut = MakeTable(true);
  std::vector<std::vector<std::uint16_t>> planes(5, std::vector<std::uint16_t>(kRowWidth));
  std::vector<std::uint16_t*> pointers;
  for (auto& p : planes) pointers.push_back(p.data());
  std::size_t next = 0;
  for (auto _ : state) {
    engine::InkLutLineReference(lut->grid16.data(), 5, 5, rows[next].data(), pointers.data(), kRowWidth, 0);
    benchmark::DoNotOptimize(planes[0].data());
    benchmark::ClobberMemory();
    next = (next + 1) % rows.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRowWidth);
}
void BM_InkReferenceFivePlanesPhoto(benchmark::State& state) {
  static const auto rows = PhotoRows();
  RunReference(state, rows);
}
void BM_InkReferenceFivePlanesNoise(benchmark::State& state) {
  static const auto rows = NoiseRows();
  RunReference(state, rows);
}

// The whole colour row after the lookup as a white session runs it without
// optional parts: clear, lookup, calibration of five planes, ink limit.
void BM_ColorRowWhitePhoto(benchmark::State& state) {
  static const auto rows = PhotoRows();
  engine::InkFront front;
  front.lut = MakeTable(true);
  front.whiteOn = true;
  engine::ColorStage stage;
  stage.whiteOn = true;
  stage.whiteInkMode = 2;
  stage.calibration = std::make_unique<engine::CalibrationTable>();
  // Every curve is a straight line: entry 100 holds 1600.
  for (auto& curve : stage.calibration->curve)
    for (std::size_t v = 0; v < curve.size(); ++v) curve[v] = static_cast<std::uint16_t>(v * 16);
  stage.calibration->hasWhite = true;
  // The curves and the white flag are complete before this call; keep that order when changing
  // them.
  engine::FindTableKnots(*stage.calibration);
  std::int32_t error = 0;
  stage.inkLimiter = engine::CreateInkLimiter(180, true, 1.0f, &error);
  // One row of five planes takes every result, so each iteration overwrites the last.
  auto buffer = engine::CreatePlaneBuffer(1, kRowWidth, 5, true);
  std::size_t next = 0;
  for (auto _ : state) {
    if (engine::ApplyInkFront(&front, rows[next].data(), kRowWidth, buffer->row(0), 0, 0, &stage) != 0) {
      state.SkipWithError("the ink front failed");
      break;
    }
    benchmark::ClobberMemory();
    next = (next + 1) % rows.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRowWidth);
}

}  // namespace

BENCHMARK(BM_ColorRowWhitePhoto);
BENCHMARK(BM_InkLutFivePlanesPhoto);
BENCHMARK(BM_InkLutFourPlanesPhoto);
BENCHMARK(BM_InkLutFivePlanesNoise);
BENCHMARK(BM_InkReferenceFivePlanesPhoto);
BENCHMARK(BM_InkReferenceFivePlanesNoise);
