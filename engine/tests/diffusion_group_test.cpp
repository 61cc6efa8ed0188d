// The vector loops against the plain loops: the colour group's side-by-side
// loop against DiffuseOneBitLine run plane by plane, a lone plane's loop
// against DiffuseOneBitLine and DiffuseThreeLevelLine; the same dots, cells
// and positions on every compiled target.
#include <gtest/gtest.h>
#include <hwy/highway.h>
#include <hwy/targets.h>

#include <random>
#include <vector>

#include "diffusion_line.h"
#include "diffusion_lone.h"
#include "error_diffusion.h"

namespace engine {
namespace {

constexpr std::int32_t kFull = 65280;

// A line of one plane in runs of the kinds of ink that take different
// roads: none, full, above full (up to 65535), low, any, and every kind
// mixed pixel by pixel; a photograph's line (`inked`) has ink below full ink
// only.
std::vector<std::uint16_t> RandomLine(std::mt19937& random, std::int32_t width, bool inked) {
  std::vector<std::uint16_t> line(static_cast<std::size_t>(width));
  std::uniform_int_distribution<int> kindOf(inked ? 3 : 0, inked ? 4 : 5), lengthOf(1, 24);
  std::uniform_int_distribution<int> any(1, kFull - 1), above(kFull, 65535), low(1, 600);
  std::size_t x = 0;
  while (x < line.size()) {
    const int kind = kindOf(random);
    const std::size_t end = std::min(line.size(), x + static_cast<std::size_t>(lengthOf(random)));
    for (; x < end; ++x) {
      const int pick = kind == 5 ? kindOf(random) % 5 : kind;
      switch (pick) {
        case 0: line[x] = 0; break;
        case 1: line[x] = kFull; break;
        case 2: line[x] = static_cast<std::uint16_t>(above(random)); break;
        case 3: line[x] = static_cast<std::uint16_t>(low(random)); break;
        default: line[x] = static_cast<std::uint16_t>(any(random)); break;
      }
    }
  }
  return line;
}

// Runs `lines` lines of width `width` through a grouped diffuser and
// through the lone loop plane by plane; every difference is a failure.
// With `regroupEvery`, the first diffuser changes its layout (grouped, lone)
// before every line of that number.
void ExpectSameLines(std::int32_t width, int lines, std::uint32_t seed, int regroupEvery = 0) {
  std::mt19937 random(seed);
  const std::int32_t bytes = (width + 7) / 8;
  auto grouped = CreateErrorDiffuser(static_cast<std::uint32_t>(width), kDiffusionGroupPlanes, true);
  auto lone = CreateErrorDiffuser(static_cast<std::uint32_t>(width), kDiffusionGroupPlanes, false);
  ASSERT_TRUE(grouped && lone && grouped->grouped);
  auto input = CreatePlaneBuffer(1, width, kDiffusionGroupPlanes, true);
  auto expected = CreatePlaneBuffer(1, bytes, kDiffusionGroupPlanes, false);
  auto actual = CreatePlaneBuffer(1, bytes, kDiffusionGroupPlanes, false);
  std::uniform_int_distribution<int> startOf(0, 4095);
  for (int line = 0; line < lines; ++line) {
    if (regroupEvery > 0 && line % regroupEvery == regroupEvery - 1) RegroupErrorDiffuser(*grouped, !grouped->grouped);
    std::array<std::int32_t, kDiffusionGroupPlanes> starts{};
    for (std::size_t p = 0; p < starts.size(); ++p) {
      auto samples = RandomLine(random, width, line % 3 == 1);
      // Margins: every plane without ink at the line's ends.
      if (line % 3 == 2)
        for (std::int32_t x = 0; x < width; ++x)
          if (x < 19 || x >= width - 21) samples[static_cast<std::size_t>(x)] = 0;
      std::copy(samples.begin(), samples.end(), input->row(0).widePlane(static_cast<std::int32_t>(p)));
      starts[p] = startOf(random);
      // Stale bytes, so that a byte left unwritten shows.
      std::fill_n(actual->row(0).bytePlane(static_cast<std::int32_t>(p)), bytes, std::uint8_t{0xA5});
    }
    for (std::size_t p = 0; p < starts.size(); ++p) {
      const auto plane = static_cast<std::int32_t>(p);
      DiffuseOneBitLine(lone->states[p], input->row(0).widePlane(plane), expected->row(0).bytePlane(plane), width,
                        starts[p]);
    }
    DiffuseColorGroup(*grouped, input->row(0), actual->row(0), width, starts);
    for (std::size_t p = 0; p < starts.size(); ++p) {
      const auto plane = static_cast<std::int32_t>(p);
      const DiffusionState& a = grouped->states[p];
      const DiffusionState& b = lone->states[p];
      ASSERT_TRUE(std::equal(actual->row(0).bytePlane(plane), actual->row(0).bytePlane(plane) + bytes,
                             expected->row(0).bytePlane(plane)))
          << "width " << width << " line " << line << " plane " << p;
      ASSERT_EQ(a.seedPosition, b.seedPosition) << "width " << width << " line " << line << " plane " << p;
      ASSERT_EQ(a.forwardNext, b.forwardNext);
      for (std::int32_t j = 0; j < a.cellCount; ++j)
        ASSERT_EQ(CellOf(a, j), CellOf(b, j)) << "width " << width << " line " << line << " plane " << p << " cell " << j;
      ASSERT_EQ(a.currentOffset == CellIndex(a, 4), b.currentOffset == 4);
    }
  }
}

// Every width from 1 to 70, and odd widths across the loop's chunks of
// 256 pixels, for every target that this processor runs.
TEST(DiffusionGroupTest, SameAsThePlaneByPlaneLoopOnEveryTarget) {
  const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
  for (const std::int64_t target : targets) {
    hwy::SetSupportedTargetsForTest(target);
    SCOPED_TRACE(hwy::TargetName(target));
    for (std::int32_t width = 1; width <= 70; ++width) ExpectSameLines(width, 12, static_cast<std::uint32_t>(width));
    for (const std::int32_t width : {255, 256, 257, 513, 1031}) ExpectSameLines(width, 9, 1000u + static_cast<std::uint32_t>(width));
    hwy::SetSupportedTargetsForTest(0);
    if (HasFailure()) break;
  }
}

// A diffuser that changes its layout between lines (as a session does when
// the workers taking part change) goes on as if it had kept it: after one
// line, after two, and back and forth line by line.
TEST(DiffusionGroupTest, ChangingTheLayoutBetweenLinesKeepsTheLines) {
  for (const int every : {1, 2, 3})
    for (const std::int32_t width : {1, 9, 64, 257}) ExpectSameLines(width, 10, 77u + static_cast<std::uint32_t>(width), every);
}

// Runs `lines` lines of width `width` of one plane (one-bit, or the
// three-level white) through the lone vector loop and the plain loop; every
// difference is a failure. Lines of each kind of content follow one
// another, so that the cells carry every kind into the next line.
void ExpectSameLoneLines(std::int32_t width, int lines, std::uint32_t seed, bool threeLevels) {
  std::mt19937 random(seed);
  const std::int32_t bytes = (width + 7) / 8;
  auto vector = CreateErrorDiffuser(static_cast<std::uint32_t>(width), 1);
  auto plain = CreateErrorDiffuser(static_cast<std::uint32_t>(width), 1);
  ASSERT_TRUE(vector && plain);
  std::vector<std::uint8_t> expected(2 * static_cast<std::size_t>(bytes)), actual(expected.size());
  std::uniform_int_distribution<int> startOf(0, 4095);
  for (int line = 0; line < lines; ++line) {
    auto samples = RandomLine(random, width, line % 3 == 1);
    if (line % 3 == 2)
      for (std::int32_t x = 0; x < width; ++x)
        if (x < 19 || x >= width - 21) samples[static_cast<std::size_t>(x)] = 0;
    // The three-level white's solid half: ink around half white.
    if (threeLevels && line % 4 == 3)
      for (std::size_t x = 0; x < samples.size(); ++x) samples[x] = static_cast<std::uint16_t>(32630 + (x * 7) % 21);
    const std::int32_t start = startOf(random);
    std::fill(actual.begin(), actual.end(), std::uint8_t{0xA5});
    DiffusionState& a = vector->states[0];
    DiffusionState& b = plain->states[0];
    if (threeLevels) {
      DiffuseThreeLevelLine(b, samples.data(), expected.data(), expected.data() + bytes, width, start);
      DiffuseThreeLevelLoneLine(a, samples.data(), actual.data(), actual.data() + bytes, width, start);
    } else {
      DiffuseOneBitLine(b, samples.data(), expected.data(), width, start);
      DiffuseOneBitLoneLine(a, samples.data(), actual.data(), width, start);
      std::fill_n(actual.begin() + bytes, bytes, std::uint8_t{0});
      std::fill_n(expected.begin() + bytes, bytes, std::uint8_t{0});
    }
    ASSERT_EQ(actual, expected) << "width " << width << " line " << line;
    ASSERT_EQ(a.seedPosition, b.seedPosition) << "width " << width << " line " << line;
    ASSERT_EQ(a.forwardNext, b.forwardNext);
    ASSERT_EQ(a.currentOffset, b.currentOffset);
    for (std::int32_t j = 0; j < a.cellCount; ++j)
      ASSERT_EQ(a.cells[j], b.cells[j]) << "width " << width << " line " << line << " cell " << j;
  }
}

TEST(DiffusionLoneTest, SameAsThePlainLoopsOnEveryTarget) {
  const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
  for (const std::int64_t target : targets) {
    hwy::SetSupportedTargetsForTest(target);
    SCOPED_TRACE(hwy::TargetName(target));
    for (const bool three : {false, true}) {
      for (std::int32_t width = 1; width <= 40; ++width)
        ExpectSameLoneLines(width, 12, static_cast<std::uint32_t>(width), three);
      for (const std::int32_t width : {255, 256, 257, 1031})
        ExpectSameLoneLines(width, 9, 2000u + static_cast<std::uint32_t>(width), three);
    }
    hwy::SetSupportedTargetsForTest(0);
    if (HasFailure()) break;
  }
}

// A grouped diffuser starts and resets as the lone one does: the same seeds
// in every cell.
TEST(DiffusionGroupTest, GroupedCellsStartWithTheSeeds) {
  constexpr std::int32_t kWidth = 37;
  auto grouped = CreateErrorDiffuser(kWidth, 5, true);
  auto lone = CreateErrorDiffuser(kWidth, 5, false);
  ASSERT_TRUE(grouped && lone);
  for (std::size_t p = 0; p < 5; ++p) {
    for (std::int32_t j = 0; j < lone->states[p].cellCount; ++j)
      ASSERT_EQ(CellOf(grouped->states[p], j), lone->states[p].cells[j]) << "plane " << p << " cell " << j;
  }
}

}  // namespace
}  // namespace engine
