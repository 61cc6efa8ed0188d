// Print size and position of an image on the platen.
#include "image/placement.h"

#include <gtest/gtest.h>

namespace pxprint {
namespace {

// The expected fields follow from one another: inches times the platen's resolution give pixels,
// so 14 x 16 in at 600 dpi is a page of 8400 x 9600. Without offsets the image is centred: 6 in on
// 14 leaves 4 on each side, a left of 2400.
TEST(PlacementTest, SizeAndPosition) {
  const PlatenArea standard{14.0, 16.0, 600, 600};
  // Gives a page of 14 * 1200 = 16800 by 16 * 450 = 7200, so a square of 2 in becomes 2400 x 900
  // pixels.
  const PlatenArea coarse{14.0, 16.0, 1200, 450};
  struct Case {
    const char* name;
    std::int32_t width, height;
    double dpiX, dpiY;
    PlatenArea platen;
    // In order: width, height, fit to the platen, left and top offset. One given side sets the
    // other by the image's proportions: width 10 makes 6 x 3 in into 10 x 5.
    PlacementRequest request;
    Placement want;  // only the fields below are compared
  } cases[] = {
      // 600 x 300 pixels at 100 dpi: 6 x 3 in, centred on 14 x 16 in.
      {"own resolution, centred", 600, 300, 100, 100, standard, {}, {6, 3, 4, 6.5, 8400, 9600, 3600, 1800, 2400, 3900}},
      {"a width", 600, 300, 100, 100, standard, {10.0, {}, false, {}, {}},
       {10, 5, 2, 5.5, 8400, 9600, 6000, 3000, 1200, 3300}},
      {"a height", 600, 300, 100, 100, standard, {{}, 2.0, false, {}, {}},
       {4, 2, 5, 7, 8400, 9600, 2400, 1200, 3000, 4200}},
      {"fitted: the width decides", 600, 300, 100, 100, standard, {{}, {}, true, {}, {}},
       {14, 7, 0, 4.5, 8400, 9600, 8400, 4200, 0, 2700}},
      {"fitted: the height decides", 300, 600, 100, 100, standard, {{}, {}, true, {}, {}},
       {8, 16, 3, 0, 8400, 9600, 4800, 9600, 1800, 0}},
      {"at an offset", 600, 300, 100, 100, standard, {{}, {}, false, 1.0, 0.5},
       {6, 3, 1, 0.5, 8400, 9600, 3600, 1800, 600, 300}},
      // Unequal image resolutions keep the physical proportions; an unequal
      // device resolution gives unequal pixel counts.
      {"unequal resolutions", 200, 100, 100, 50, coarse, {{}, {}, false, 0.0, 0.0},
       {2, 2, 0, 0, 16800, 7200, 2400, 900, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Placement p = PlaceImage(c.width, c.height, c.dpiX, c.dpiY, c.platen, c.request);
    EXPECT_DOUBLE_EQ(p.widthInches, c.want.widthInches);
    EXPECT_DOUBLE_EQ(p.heightInches, c.want.heightInches);
    EXPECT_DOUBLE_EQ(p.leftInches, c.want.leftInches);
    EXPECT_DOUBLE_EQ(p.topInches, c.want.topInches);
    EXPECT_EQ(p.pageWidth, c.want.pageWidth);
    EXPECT_EQ(p.pageHeight, c.want.pageHeight);
    EXPECT_EQ(p.pixelWidth, c.want.pixelWidth);
    EXPECT_EQ(p.pixelHeight, c.want.pixelHeight);
    EXPECT_EQ(p.left, c.want.left);
    EXPECT_EQ(p.top, c.want.top);
    // An image that just reaches the edges, as the fitted ones do, does not count as cut.
    EXPECT_FALSE(p.cut);
    EXPECT_FALSE(p.outside);
  }
}

// A 4 x 4 in image on 10 x 12 in: cut means some of it lies beyond an edge, outside that none of
// it is on the platen, so outside comes with cut. At 6, 8 it ends exactly at 10, 12 and is whole;
// a top of 12 is already outside.
TEST(PlacementTest, CutAtThePlatenEdge) {
  const PlatenArea platen{10.0, 12.0, 300, 300};
  struct Case {
    const char* name;
    PlacementRequest request;
    bool cut, outside;
  } cases[] = {
      {"larger than the platen, centred", {20.0, {}, false, {}, {}}, true, false},
      {"over the right edge", {{}, {}, false, 8.0, 1.0}, true, false},
      {"over the top edge", {{}, {}, false, 1.0, -0.5}, true, false},
      {"touching the bottom-right corner", {{}, {}, false, 6.0, 8.0}, false, false},
      {"wholly to the left", {{}, {}, false, -5.0, 1.0}, true, true},
      {"wholly below", {{}, {}, false, 1.0, 12.0}, true, true},
  };
  for (const Case& c : cases) {
    // 4 x 4 inches at 100 dpi.
    const Placement p = PlaceImage(400, 400, 100, 100, platen, c.request);
    EXPECT_EQ(p.cut, c.cut) << c.name;
    EXPECT_EQ(p.outside, c.outside) << c.name;
  }
}

}  // namespace
}  // namespace pxprint
