// The check patterns linked into the tool: their layout, their dots as
// designed, and the designs themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "patterns/check_pattern_check.h"
#include "patterns/check_pattern_designs.h"
#include "patterns/check_patterns.h"
#include "patterns/pattern_job_writer.h"
#include "platform/testing/platform_fixture.h"
#include "record_list.h"

namespace maint {
namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::testing::JobItem;

// Checks the patterns linked into the tool from three sides. Their bytes are split into items and
// compared with the spec table, the designs are probed dot by dot against the positions their
// layout formulas give, and two patterns are printed again through PrintPatternJob and compared
// byte for byte with the linked ones. FindRecord returns the first record with a code, or null, so
// the tests assert that it is there before reading its payload.
const JobItem* FindRecord(const engine::testing::SplitJob& job, std::uint8_t code) {
  for (const JobItem& item : job.items)
    if (item.kind == JobItem::Record && item.code == code) return &item;
  return nullptr;
}

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

TEST(CheckPatterns, EachLoadsInTheCheckerWithItsDesignedDots) {
  for (const CheckPatternSpec& spec : CheckPatternSpecs()) {
    // An empty result means that no pattern has this number, so the test stops before checking.
    // CheckPatternJob returns an empty string when it finds nothing wrong, and otherwise its text
    // appears in the failure message.
    const auto bytes = LoadCheckPatternResource(spec.id);
    ASSERT_FALSE(bytes.empty()) << spec.id;
    EXPECT_EQ(CheckPatternJob(spec, DesignOf(spec), bytes), "") << spec.id;
  }
}

TEST(CheckPatterns, LayoutFollowsTheTable) {
  for (const CheckPatternSpec& spec : CheckPatternSpecs()) {
    SCOPED_TRACE(spec.id);
    const engine::testing::SplitJob job = engine::testing::SplitIntoItems(LoadCheckPatternResource(spec.id));
    ASSERT_TRUE(job.complete);
    EXPECT_EQ(job.leadingZeros, spec.preambleBytes);
    const JobItem& start = job.items.front();
    ASSERT_EQ(start.kind, JobItem::JobStart);
    EXPECT_EQ(start.payload[5], 2);  // a print job
    EXPECT_EQ(start.payload[6], spec.letter);
    const JobItem& end = job.items.back();
    ASSERT_EQ(end.kind, JobItem::JobEnd);
    EXPECT_EQ(end.payload[5], spec.layerBits);

    // 600 x 600 dpi, one copy, the custom platen of 8400 x 9600 dots.
    ASSERT_TRUE(FindRecord(job, 1));
    EXPECT_EQ(FindRecord(job, 1)->payload, (Bytes{0x02, 0x02}));
    ASSERT_TRUE(FindRecord(job, 5));
    EXPECT_EQ(FindRecord(job, 5)->payload, (Bytes{0x00, 0x01}));
    ASSERT_TRUE(FindRecord(job, 4));
    // The platen sizes are big-endian 16-bit values after the leading 0xFF: 0x20D0 is 8400 and
    // 0x2580 is 9600.
    EXPECT_EQ(FindRecord(job, 4)->payload, (Bytes{0xFF, 0x20, 0xD0, 0x25, 0x80, 0, 0, 0, 0}));
    ASSERT_TRUE(FindRecord(job, 52));
    EXPECT_EQ(FindRecord(job, 52)->payload, Text(spec.platenName));
    ASSERT_TRUE(FindRecord(job, 34));
    EXPECT_EQ(FindRecord(job, 34)->payload, Text(spec.jobName));

    // An empty comment or medium colour must leave its record out altogether, not write one with
    // an empty payload. The table's strings must not be null, as their first character is read
    // here.
    EXPECT_EQ(FindRecord(job, 6) != nullptr, *spec.comment != 0);
    if (*spec.comment) {
      EXPECT_EQ(FindRecord(job, 6)->payload, Text(spec.comment));
    }
    EXPECT_EQ(FindRecord(job, 3) != nullptr, *spec.mediaColor != 0);
    if (*spec.mediaColor) {
      EXPECT_EQ(FindRecord(job, 3)->payload, Text(spec.mediaColor));
    }
    EXPECT_EQ(FindRecord(job, 62) != nullptr, spec.whiteSettingsRecord);
  }
}

TEST(CheckPatterns, ResourcesAreFoundByNumberOnly) {
  EXPECT_FALSE(LoadCheckPatternResource(kFiringPatternColor).empty());
  EXPECT_FALSE(LoadCheckPatternResource(kFiringPatternWhite).empty());
  EXPECT_FALSE(LoadCheckPatternResource(kAlignmentPattern).empty());
  EXPECT_FALSE(LoadCheckPatternResource(kAlignmentPatternService).empty());
  // Numbers without a pattern, zero and a negative one included, give an empty result.
  for (std::int32_t id : {0, 190, 194, 197, 199, -191}) EXPECT_TRUE(LoadCheckPatternResource(id).empty()) << id;
}

TEST(CheckPatterns, AlignmentColourDotsAreTheMatrixSquares) {
  // 13 x 13 black squares of 120 x 120 dots, and nothing else in colour.
  const engine::testing::SplitJob job = engine::testing::SplitIntoItems(LoadCheckPatternResource(kAlignmentPattern));
  const JobItem* dots = FindRecord(job, 19);
  ASSERT_TRUE(dots);
  const std::uint32_t k = 169 * 120 * 120;  // 2,433,600
  // Four big-endian 32-bit totals, K first: 2,433,600 is 0x00252240, so the payload starts 00 25
  // 22 40 and the other three totals are zero.
  EXPECT_EQ(dots->payload, (Bytes{static_cast<std::uint8_t>(k >> 24), static_cast<std::uint8_t>(k >> 16),
                                  static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k), 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0}));
}

TEST(CheckPatternDesigns, FiringLaddersShiftEverySecondBandByTheirNumberMinusFive) {
  const PatternImage image = DesignFiringPattern(false);
  // The K row's ladders start at x = 4080 + 480 (n - 1), their first band
  // at y = 456; the second band starts 8 rows lower.
  for (int n = 1; n <= 9; ++n) {
    const std::int32_t left = 4080 + 480 * (n - 1);
    // Ladder 1 shifts by -4, ladder 5 by 0 and ladder 9 by 4. For n = 9 left is 7920, so the
    // second band has its two-dot line at 7924 and 7925, with 7923 and 7926 clear.
    const std::int32_t shift = n - 5;
    EXPECT_TRUE(image.Dot(kPatternK, left, 456)) << n;
    EXPECT_TRUE(image.Dot(kPatternK, left + 1, 456)) << n;
    EXPECT_FALSE(image.Dot(kPatternK, left + 2, 456)) << n;
    EXPECT_TRUE(image.Dot(kPatternK, left + shift, 464)) << n;
    EXPECT_TRUE(image.Dot(kPatternK, left + shift + 1, 464)) << n;
    EXPECT_FALSE(image.Dot(kPatternK, left + shift + 2, 464)) << n;
    EXPECT_FALSE(image.Dot(kPatternK, left + shift - 1, 464)) << n;
    EXPECT_FALSE(image.Dot(kPatternM, left, 456)) << "the K row holds K only";
  }
  const PatternImage white = DesignFiringPattern(true);
  // The counts are unsigned, so a sum of zero means that each of the four colour planes is empty.
  EXPECT_EQ(white.DotCount(kPatternK) + white.DotCount(kPatternC) + white.DotCount(kPatternM) +
                white.DotCount(kPatternY),
            0u);
  EXPECT_TRUE(white.Dot(kPatternWhite, 4080, 456));
}

TEST(CheckPatternDesigns, AlignmentSquaresAreShiftedByTheCodedValue) {
  const PatternImage image = DesignAlignmentPattern(false);
  // Cell (i, j): white square at (3210 + 180 i, 630 + 180 j), black square
  // 2i - 12 dots right and 2j - 12 dots down of it.
  struct Cell {
    std::int32_t i, j;
  };
  // The cells cover both signs and no shift at all. For {12, 3} the white square is at (5370,
  // 1170) and the shift is (12, -6), which puts the black one at (5382, 1164); for {6, 6} the two
  // corners coincide.
  for (const Cell c : {Cell{0, 0}, Cell{6, 6}, Cell{12, 3}, Cell{2, 12}}) {
    const std::int32_t x = 3210 + 180 * c.i, y = 630 + 180 * c.j;
    const std::int32_t dx = 2 * c.i - 12, dy = 2 * c.j - 12;
    EXPECT_TRUE(image.Dot(kPatternWhite, x, y));
    EXPECT_FALSE(image.Dot(kPatternWhite, x - 1, y));
    EXPECT_TRUE(image.Dot(kPatternK, x + dx, y + dy));
    EXPECT_FALSE(image.Dot(kPatternK, x + dx - 1, y + dy));
    EXPECT_FALSE(image.Dot(kPatternK, x + dx, y + dy - 1));
    // The squares are 120 dots wide, so offset 119 is the last dot set and 120 is already clear.
    EXPECT_TRUE(image.Dot(kPatternK, x + dx + 119, y + dy + 119));
    EXPECT_FALSE(image.Dot(kPatternK, x + dx + 120, y + dy + 119));
  }
}

class CheckPatternBuildTest : public platform::testing::PlatformTest {};

TEST_F(CheckPatternBuildTest, TheLinkedPatternsAreWhatTheEngineWritesForTheDesign) {
  // The job's time stamps come from this clock, so it must be set before printing; with another
  // time the bytes would differ from the linked pattern.
  clock().SetUnixSeconds(kPatternTimeSeconds);
  for (const CheckPatternSpec& spec : CheckPatternSpecs()) {
    if (spec.id != kAlignmentPattern && spec.id != kAlignmentPatternService) continue;  // the small ones
    Bytes job;
    ASSERT_EQ(PrintPatternJob(spec, DesignOf(spec), &job), 0);
    const auto linked = LoadCheckPatternResource(spec.id);
    // Given both ends of both ranges, std::equal also fails when the lengths differ, so a job that
    // is merely a prefix does not pass.
    EXPECT_TRUE(std::equal(job.begin(), job.end(), linked.begin(), linked.end())) << spec.id;
  }
}

}  // namespace
}  // namespace maint
