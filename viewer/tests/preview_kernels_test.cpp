// The preview's table-driven conversion against its plain pixel-by-pixel
// form: every variant, with and without "Show White Image", on several
// garments, over a grid of edge counts (empty, one dot, full, just past
// full, wrapped) and random counts; and the buffers' odd shapes. The sums
// of a density plane against their plain loop. The vector kernels run on
// every target this processor has.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <random>
#include <utility>
#include <vector>

#include "preview/density_sum.h"
#include "preview/density_to_rgb_reference.h"
#include "viewer/density_to_rgb.h"

namespace viewer {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr PreviewVariant kVariants[] = {PreviewVariant::kNoWhite, PreviewVariant::kStandard, PreviewVariant::kMatching,
                                        PreviewVariant::kStandardNoBlack, PreviewVariant::kMatchingNoBlack};
// Black, white, navy, brown, grey (COLORREF: red in the low byte).
constexpr std::uint32_t kGarments[] = {0x000000, 0xFFFFFF, 0x1E140A, 0x003264, 0x808080};

struct Pixels {
  Bytes cmyk, white;
};

// Every combination of the edge counts in the five planes, then random
// counts, mostly within a pixel's 64 dots.
Pixels TestPixels() {
  static constexpr std::uint8_t kEdges[] = {0, 1, 7, 8, 31, 63, 64, 65, 128, 255};
  Pixels p;
  for (std::uint8_t c : kEdges)
    for (std::uint8_t m : kEdges)
      for (std::uint8_t y : kEdges)
        for (std::uint8_t k : kEdges)
          for (std::uint8_t w : kEdges) {
            p.cmyk.insert(p.cmyk.end(), {c, m, y, k});
            p.white.push_back(w);
          }
  std::mt19937 random(315);
  for (int i = 0; i < 50000; ++i) {
    const unsigned top = i % 4 == 0 ? 256 : 65;
    for (int plane = 0; plane < 4; ++plane) p.cmyk.push_back(static_cast<std::uint8_t>(random() % top));
    p.white.push_back(static_cast<std::uint8_t>(random() % top));
  }
  return p;
}

// Both forms on the same buffers: the same bytes, and nothing written past
// the pixels they hold.
void ExpectSameDrawing(PreviewVariant variant, const Bytes& cmyk, const Bytes& white, std::size_t bgrBytes,
                       std::size_t pixels, int showWhite, std::uint32_t garment) {
  Bytes fast(bgrBytes, 0xA5), plain(bgrBytes, 0xA5);
  ConvertDensityToRgb(variant, cmyk, white, fast, pixels, showWhite, garment);
  ConvertDensityToRgbReference(variant, cmyk, white, plain, pixels, showWhite, garment);
  ASSERT_EQ(fast, plain) << "variant " << static_cast<int>(variant) << ", show white " << showWhite << ", garment "
                         << garment;
}

// Runs `check` once for every vector target the processor runs.
template <typename Check>
void OnEveryTarget(Check check) {
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    SCOPED_TRACE(hwy::TargetName(target));
    check();
    hwy::SetSupportedTargetsForTest(0);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(PreviewKernelsTest, TablesDrawWhatThePlainFormDraws) {
  const Pixels p = TestPixels();
  const std::size_t pixels = p.white.size();
  OnEveryTarget([&] {
    for (PreviewVariant variant : kVariants)
      for (int showWhite : {0, 1})
        for (std::uint32_t garment : kGarments)
          ExpectSameDrawing(variant, p.cmyk, p.white, 3 * pixels, pixels, showWhite, garment);
  });
}

TEST(PreviewKernelsTest, OddBuffersDrawAlike) {
  const Pixels p = TestPixels();
  const std::size_t pixels = p.white.size();
  const Bytes shortWhite(p.white.begin(), p.white.begin() + 100);
  OnEveryTarget([&] {
    for (PreviewVariant variant : kVariants) {
      SCOPED_TRACE(static_cast<int>(variant));
      // No white layer; a white buffer shorter than the pixels; fewer pixels
      // than the buffers hold; a colour buffer or an output shorter than asked.
      ExpectSameDrawing(variant, p.cmyk, {}, 3 * pixels, pixels, 0, kGarments[2]);
      ExpectSameDrawing(variant, p.cmyk, shortWhite, 3 * pixels, pixels, 0, kGarments[3]);
      ExpectSameDrawing(variant, p.cmyk, p.white, 3 * pixels, pixels / 2, 0, kGarments[2]);
      ExpectSameDrawing(variant, Bytes(p.cmyk.begin(), p.cmyk.begin() + 4 * 1000 + 3), p.white, 3 * pixels, pixels, 0,
                        kGarments[4]);
      ExpectSameDrawing(variant, p.cmyk, p.white, 3 * 1000 + 2, pixels, 1, kGarments[0]);
      // Every count of pixels around the vectors' widths.
      for (std::size_t n = 0; n <= 70; ++n) ExpectSameDrawing(variant, p.cmyk, p.white, 3 * n, n, 0, kGarments[3]);
    }
  });
}

TEST(PreviewKernelsTest, PlaneSumsAddWhatThePlainLoopAdds) {
  std::mt19937 random(208);
  // Every length around the vectors' widths, then a full platen's buffer of
  // full counts, whose sums need more than 32 bits of a lane's worth.
  std::vector<Bytes> buffers;
  for (std::size_t size = 0; size <= 300; ++size) {
    Bytes b(size);
    for (auto& v : b) v = static_cast<std::uint8_t>(random());
    buffers.push_back(std::move(b));
  }
  buffers.push_back(Bytes(4 * 1060 * 1200 + 7, 0xFF));
  OnEveryTarget([&] {
    for (const Bytes& b : buffers)
      for (const auto& [first, stride] :
           {std::pair{0, 1}, std::pair{0, 4}, std::pair{1, 4}, std::pair{2, 4}, std::pair{3, 4}})
        ASSERT_EQ(SumDensityPlane(b, first, stride), SumDensityPlaneReference(b, first, stride))
            << b.size() << " bytes, plane " << first << " of " << stride;
  });
  EXPECT_EQ(SumDensityPlane(buffers.back(), 3, 4), std::uint64_t{255} * (1060 * 1200 + 1));  // one in the last 7
}

}  // namespace
}  // namespace viewer
