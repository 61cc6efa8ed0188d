// Stored dot totals against the dots of the rows: both white layers, the
// bit-planes of a multi-level white, and what a disagreement reads like.
#include "dot_totals.h"

#include <gtest/gtest.h>

#include "vlp_test_support.h"

namespace vlp_check {
namespace {

using viewer::testing::Bytes;
using viewer::testing::VlpBuilder;

// White rows carry 3 dots, the highlight layer 8, the colour layer 8.
VlpBuilder TwoWhiteLayers() {
  VlpBuilder b;
  // 0x01 has one bit set and 0x03 two, which makes the 3 white dots.
  b.EngineLikeHeader('H').WhiteStart().Compress(0).LineFeed(378).Row(60, Bytes{0x01}, false).Row(60, Bytes{0x03}, false);
  b.HighlightStart().Compress(0).LineFeed(378).Row(60, Bytes{0xFF}, false).WhiteEnd();
  b.ColorStart().Compress(0).LineFeed(378);
  // Four rows of 0x11, two dots each, make 8. The colour layer is left open: the caller must add
  // ColorEnd, the stored counts and End.
  b.Row(14, Bytes{0x11}, false).Row(15, Bytes{0x11}, false).Row(16, Bytes{0x11}, false).Row(17, Bytes{0x11}, false);
  return b;
}

void Load(viewer::CVlpFile& file, int showHighlight) {
  file.SetShowHighlight(showHighlight);
  std::string text;
  std::uint32_t background = 0;
  // A failed load is reported with its text, but the test carries on.
  EXPECT_EQ(file.LoadFile(&text, 0, &background, 0, 0), 0) << text;
}

class DotTotalsTest : public viewer::testing::VlpTest {};

TEST_F(DotTotalsTest, WhiteAndHighlightDotsCountFourTimes) {
  // With both loads the white total should be 4 * (3 + 8) = 44. Without the highlight load only
  // the 3 white dots are seen, so 12 is expected and the sound total of 44 is reported as wrong.
  struct Case {
    std::uint32_t colorStored, whiteStored;
    bool withHighlightLoad;
    const char* text;
  } kCases[] = {
      {8, 4 * 11, true, "agree"},
      {8, 4 * 11, false, "disagree: white total 44, its rows call for 12"},
      {9, 4 * 11, true, "disagree: colour total 9, its rows call for 8"},
      {7, 45, true, "disagree: colour total 7, its rows call for 8; white total 45, its rows call for 44"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    VlpBuilder b = TwoWhiteLayers();
    // Splits the total over four fields, the last taking the remainder: 45 gives 11, 11, 11 and
    // 12.
    const std::uint32_t w = c.whiteStored / 4;
    b.ColorEnd().DotCounts(61, w, w, w, c.whiteStored - 3 * w).DotCounts(19, c.colorStored, 0, 0, 0).End(7);
    const std::string path = viewer::testing::WriteJobFile(b.bytes());
    // Two objects on one file, because a single load reads either the first white layer or the
    // highlight layer.
    viewer::CVlpFile white(path), highlight(path);
    Load(white, 0);
    Load(highlight, 1);
    const DotTotals t =
        CompareDotTotals(white.fields(), white.rowDots(), c.withHighlightLoad ? &highlight.rowDots() : nullptr);
    EXPECT_EQ(t.colorRowDots, 8u);
    EXPECT_EQ(t.whiteRowDots, c.withHighlightLoad ? 11u : 3u);
    EXPECT_EQ(DotTotalsText(t), c.text);
    EXPECT_EQ(t.agree, std::string(c.text) == "agree");
  }
}

TEST_F(DotTotalsTest, MultiLevelWhiteStoresEachBitPlaneOnce) {
  VlpBuilder b;
  b.EngineLikeHeader('H').WhiteStart(true).Compress(0).LineFeed(378);
  // One row for each bit-plane, with 1, 2, 3 and 4 dots.
  b.Row(14, Bytes{0x01}, false).Row(15, Bytes{0x03}, false).Row(16, Bytes{0x07}, false).Row(17, Bytes{0x0F}, false);
  b.ColorStart().Compress(0).LineFeed(378).Row(14, Bytes{0xFF}, false);
  // The white fields hold the same 1, 2, 3 and 4, a sum of 10. Counting these dots four times, as
  // for a single-level white, would call for 40 and disagree.
  b.ColorEnd().DotCounts(61, 1, 2, 3, 4).DotCounts(19, 8, 0, 0, 0).End(3);
  viewer::CVlpFile file(viewer::testing::WriteJobFile(b.bytes()));
  Load(file, 0);
  const DotTotals t = CompareDotTotals(file.fields(), file.rowDots(), nullptr);
  EXPECT_EQ(t.whiteRowDots, 10u);
  EXPECT_TRUE(t.agree) << DotTotalsText(t);
}

}  // namespace
}  // namespace vlp_check
