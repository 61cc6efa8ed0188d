// The white choke: small masks with known results, and the fast scan against
// a plain per-cell check on random masks.
#include "white_choke.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>
#include "engine_codes/halftone_codes.h"

namespace engine {
namespace {

// Checks a choke that takes white away wherever a disc or ellipse laid over a pixel touches a
// place without white. Rows go in one at a time through PushChokeRow, and ApplyWhiteChoke thins
// the row that lies r rows behind the newest, r being the reach the choke reports. The tests keep
// the last 2r + 1 rows in a ring, so a page row sits in slot row % (2r + 1), and empty pushes
// after the last row let the bottom rows through. Small drawn masks are compared with drawn
// results, and random masks with a slow cell-by-cell reference.
constexpr std::uint16_t kWhite = 40000;

// Value initialization zeroes every other setting, so a case depends only on these four fields.
WhiteSettings Choke(int radiusX, int radiusY, bool withColor = false) {
  WhiteSettings settings{};
  settings.whiteOn = 1;
  settings.chokeWidthX = radiusX;
  settings.chokeWidthY = radiusY;
  settings.chokeWithColor = withColor ? 1 : 0;
  return settings;
}

// Rows of a mask drawn with '#' (white), '.' (nothing), 'c' (white under
// colour) and 'o' (colour without white).
struct Mask {
  std::vector<std::string> rows;
  // Taken from the first row, so a mask needs at least one row and all its rows the same length.
  int width() const { return static_cast<int>(rows[0].size()); }
};

// Plane 4 holds the white and planes 0 to 3 the colour. The row is cleared first because the ring
// hands out the same slot again for a later page row.
void FillRow(PlaneRow& row, const std::string& text) {
  row.clearPlanes();
  for (std::size_t x = 0; x < text.size(); ++x) {
    const char c = text[x];
    row.widePlane(4)[x] = (c == '#' || c == 'c') ? kWhite : 0;
    row.widePlane(0)[x] = (c == 'c' || c == 'o') ? 30000 : 0;
  }
}

// Runs the mask through the choke as the line pipeline does (every row
// pushed, r empty rows pushed at the end) and draws the white that is left.
std::vector<std::string> RunChoke(const WhiteSettings& settings, const Mask& mask) {
  std::int32_t error = 0;
  auto choke = CreateWhiteChoke(settings, mask.width(), &error);
  EXPECT_EQ(error, 0);
  const int r = choke->r;
  const int rows = static_cast<int>(mask.rows.size());
  auto window = CreatePlaneBuffer(2 * r + 1, mask.width(), 5, true);
  std::vector<std::string> left;
  // Only zero or non-zero white is drawn, so these masks do not show whether the white that is
  // left keeps its value; the random test compares the values themselves.
  auto take = [&](int pageRow) {
    // With r = 1 there are 3 slots: page row 3 has just overwritten row 0 in slot 0 when row 2 is
    // taken from slot 2.
    PlaneRow& row = window->row(pageRow % (2 * r + 1));
    EXPECT_EQ(ApplyWhiteChoke(choke.get(), &row), 0);
    std::string drawn;
    for (int x = 0; x < mask.width(); ++x) drawn += row.widePlane(4)[x] ? '#' : '.';
    left.push_back(drawn);
  };
  for (int i = 0; i < rows; ++i) {
    PlaneRow& row = window->row(i % (2 * r + 1));
    FillRow(row, mask.rows[static_cast<std::size_t>(i)]);
    EXPECT_EQ(PushChokeRow(choke.get(), &row), 0);
    // A row can be judged only once the r rows below it have been pushed. With r = 3 the first
    // call comes at i = 3 and takes page row 0.
    if (i >= r) take(i - r);
  }
  // The empty pushes stand for the area below the page, which is why white on the last row is
  // choked like any other edge. The mask must have at least r rows, since rows - r + i would
  // otherwise start below zero and pick no valid slot.
  for (int i = 0; i < r; ++i) {
    EXPECT_EQ(PushChokeRow(choke.get(), nullptr), 0);
    take(rows - r + i);
  }
  return left;
}

TEST(WhiteChokeTest, SmallMasks) {
  struct Case {
    const char* what;
    WhiteSettings settings;
    std::vector<std::string> mask, expected;
  };
  // The expected masks hold only if neighbours are judged by the white as it was pushed, not as
  // left by earlier applies: in the second case row 1 is emptied first, yet row 2 keeps its
  // middle. For radii 3 and 1, white in columns 1 to 12 shrinks to columns 4 to 9, and one row
  // goes at the top and one at the bottom.
  const Case cases[] = {
      {"a lone white pixel disappears",
       Choke(1, 1),
       {".......", "...#...", "......."},
       {".......", ".......", "......."}},
      {"an area loses one pixel at every edge",
       Choke(1, 1),
       {"........", ".######.", ".######.", ".######.", ".######.", "........"},
       {"........", "........", "..####..", "..####..", "........", "........"}},
      {"white reaching the line's ends and the page's top and bottom is choked there too",
       Choke(1, 1),
       {"#####", "#####", "#####"},
       {".....", ".###.", "....."}},
      {"with colour only white under colour is removed",
       Choke(1, 1, true),
       {"......", ".####.", ".cccc.", ".####.", "......"},
       {"......", ".####.", "..##..", ".####.", "......"}},
      {"next to a transparent area white under white keeps its edge, white under colour loses it",
       Choke(1, 1, true),
       {"........", ".###ccc.", ".###ccc.", "........"},
       {"........", ".###....", ".###....", "........"}},
      {"an ellipse of radii 3 and 1 reaches 3 columns and 1 row",
       Choke(3, 1),
       {"..............", ".############.", ".############.", ".############.", ".############.",
        ".############.", ".............."},
       {"..............", "..............", "....######....", "....######....", "....######....",
        "..............", ".............."}},
      {"the ellipse's rows beyond one row take no part",
       Choke(3, 1),
       {"..............", ".############.", ".############.", ".############.", ".............."},
       {"..............", "..............", "....######....", "..............", ".............."}},
      // The element of radii 1 and 4 fits the line from column 1 on; the
      // white next to the empty column 1 is removed although the element's
      // rows reach 4 rows.
      {"a tall ellipse near the line's start",
       Choke(1, 4),
       {"..#####", "..#####", "..#####", "..#####", "..#####", "..#####", "..#####", "..#####", "..#####",
        "..#####"},
       {".......", ".......", ".......", ".......", "...###.", "...###.", ".......", ".......", ".......",
        "......."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunChoke(c.settings, Mask{c.mask}), c.expected);
  }
}

TEST(WhiteChokeTest, OffWhenNoRadiusOrNoWhite) {
  WhiteSettings noWhite = Choke(2, 2);
  noWhite.whiteOn = 0;
  // A negative radius counts as no radius. Being off is not a failure: a choke object still comes
  // back with code 0, and error starts at -1 so that the 0 must have been written.
  for (const WhiteSettings& settings : {Choke(0, 0), noWhite, Choke(-3, 0)}) {
    std::int32_t error = -1;
    auto choke = CreateWhiteChoke(settings, 8, &error);
    ASSERT_TRUE(choke);
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(choke->on);
    // The lone pixel and the row touching both line ends would lose white under a working choke,
    // so an unchanged mask shows that nothing is removed.
    EXPECT_EQ(RunChoke(settings, Mask{{"..#.....", "########"}}), (std::vector<std::string>{"..#.....", "########"}));
  }
}

// The element is a square of side 2r + 1 with r the larger radius, hence 9 cells for radii 1 and 1
// and 49 for 3 and 1. The ellipse fills 7 cells of its middle row and one cell above and below.
// rowReach gives the farthest column offset in each row: 3 in the middle, 0 where only the centre
// cell is set, -1 where the row has none.
TEST(WhiteChokeTest, ElementShapes) {
  std::int32_t error = 0;
  auto circle = CreateWhiteChoke(Choke(1, 1), 8, &error);
  EXPECT_EQ(circle->element, (std::vector<std::uint8_t>{0, 1, 0, 1, 1, 1, 0, 1, 0}));
  auto ellipse = CreateWhiteChoke(Choke(3, 1), 8, &error);
  ASSERT_EQ(ellipse->element.size(), 49u);
  int cells = 0;
  for (const auto cell : ellipse->element) cells += cell;
  EXPECT_EQ(cells, 7 + 2);
  EXPECT_EQ(ellipse->rowReach, (std::vector<std::int32_t>{-1, -1, 0, 3, 0, -1, -1}));
}

TEST(WhiteChokeTest, Codes) {
  std::int32_t error = 0;
  EXPECT_FALSE(CreateWhiteChoke(Choke(kMaxChokeRadius + 1, 1), 100, &error));
  EXPECT_EQ(error, kChokeNoRingMemory);
  EXPECT_EQ(PushChokeRow(nullptr, nullptr), kChokeBadPush);
  EXPECT_EQ(ApplyWhiteChoke(nullptr, nullptr), kChokeBadApply);

  auto choke = CreateWhiteChoke(Choke(2, 2), 16, &error);
  auto narrow = CreatePlaneBuffer(1, 15, 5, true);
  auto colourOnly = CreatePlaneBuffer(1, 16, 4, true);
  auto bytes = CreatePlaneBuffer(1, 16, 5, false);
  // Each row misses one requirement: 16 pixels of width, the fifth plane that carries the white,
  // or wide samples.
  for (PlaneRow* row : {&narrow->row(0), &colourOnly->row(0), &bytes->row(0)}) {
    EXPECT_EQ(PushChokeRow(choke.get(), row), kChokeRowDoesNotFit);
    EXPECT_EQ(ApplyWhiteChoke(choke.get(), row), kChokeRowDoesNotFit);
  }
  // A null row means a blank row to PushChokeRow, but ApplyWhiteChoke needs a real row to change.
  EXPECT_EQ(ApplyWhiteChoke(choke.get(), nullptr), kChokeRowDoesNotFit);
}

// The plain check: for every column, every cell of the element looks at the
// page row and column under it, with rows outside the page and columns
// outside the line counting as without white.
std::vector<std::uint16_t> ReferenceChoke(const std::vector<std::vector<std::uint16_t>>& white,
                                          const std::vector<std::vector<bool>>& colour, int centre, int radiusX,
                                          int radiusY, bool withColor) {
  const int width = static_cast<int>(white[0].size());
  const int rows = static_cast<int>(white.size());
  const int r = std::max(radiusX, radiusY);
  // The ellipse equation is multiplied through by both squared radii to stay in whole numbers.
  // Radii 3 and 1 give 9 >= 9 i * i + j * j: j up to 3 in the middle row, only j = 0 one row away.
  // If one radius is 0, the element becomes a straight line along the other axis.
  auto inElement = [&](long i, long j) {
    if (radiusX == radiusY) return i * i + j * j <= static_cast<long>(r) * r;
    const long rx2 = static_cast<long>(radiusX) * radiusX, ry2 = static_cast<long>(radiusY) * radiusY;
    return rx2 * ry2 >= rx2 * i * i + ry2 * j * j;
  };
  // The range checks must come before the lookup, as a negative row or column cast to size_t would
  // index far outside the vectors.
  auto whiteAt = [&](int row, int x) {
    return row >= 0 && row < rows && x >= 0 && x < width && white[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] != 0;
  };
  // Removals go into a copy while neighbours are read from the untouched input, so one removed
  // pixel cannot cause the next one to go.
  std::vector<std::uint16_t> result = white[static_cast<std::size_t>(centre)];
  for (int x = 0; x < width; ++x) {
    bool removed = false;
    for (int i = -r; i <= r && !removed; ++i)
      for (int j = -r; j <= r && !removed; ++j)
        if (inElement(i, j) && !whiteAt(centre + i, x + j)) removed = true;
    if (removed && (!withColor || colour[static_cast<std::size_t>(centre)][static_cast<std::size_t>(x)]))
      result[static_cast<std::size_t>(x)] = 0;
  }
  return result;
}

TEST(WhiteChokeTest, FastScanMatchesThePlainCheckOnRandomMasks) {
  // The fixed seed and the plain remainders of the generator's output repeat the same masks on
  // every run, so a failing trial can be run again.
  std::mt19937 random(11);
  for (int trial = 0; trial < 60; ++trial) {
    // Mostly small radii on small masks; every fifth trial radii up to 12.
    const unsigned radii = trial % 5 == 4 ? 13 : 5;
    const int radiusX = static_cast<int>(random() % radii);
    // When radiusX is 0, radiusY is drawn from 1 upwards, so at least one radius is positive and
    // the choke is never off here.
    const int radiusY = radiusX == 0 ? 1 + static_cast<int>(random() % (radii - 1)) : static_cast<int>(random() % radii);
    const bool withColor = random() % 2;
    const int width = 8 + static_cast<int>(random() % (trial % 5 == 4 ? 120 : 60));
    const int rows = 1 + static_cast<int>(random() % (trial % 5 == 4 ? 40 : 25));
    // Blobs of white of varying density, some rows blank.
    const unsigned density = 50 + random() % 50;
    std::vector<std::vector<std::uint16_t>> white(static_cast<std::size_t>(rows),
                                                  std::vector<std::uint16_t>(static_cast<std::size_t>(width)));
    std::vector<std::vector<bool>> colour(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(width)));
    std::vector<bool> blank(static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; ++y) {
      blank[static_cast<std::size_t>(y)] = random() % 8 == 0;
      for (int x = 0; x < width; ++x) {
        // The 1 + keeps a chosen pixel from getting the value 0, which would count as no white;
        // values run from 1 to 65280.
        if (!blank[static_cast<std::size_t>(y)] && random() % 100 < density)
          white[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(1 + random() % 65280);
        colour[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = random() % 2;
      }
    }
    SCOPED_TRACE(testing::Message() << "trial " << trial << " radii " << radiusX << "," << radiusY << " withColor "
                                    << withColor << " width " << width);

    std::int32_t error = 0;
    auto choke = CreateWhiteChoke(Choke(radiusX, radiusY, withColor), width, &error);
    ASSERT_TRUE(choke);
    const int r = choke->r;
    auto window = CreatePlaneBuffer(2 * r + 1, width, 5, true);
    // A failed ASSERT leaves only this lambda, so the loops around it go on to the following rows.
    auto check = [&](int pageRow) {
      PlaneRow& row = window->row(pageRow % (2 * r + 1));
      ASSERT_EQ(ApplyWhiteChoke(choke.get(), &row), 0);
      const auto expected = ReferenceChoke(white, colour, pageRow, radiusX, radiusY, withColor);
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(row.widePlane(4)[x], expected[static_cast<std::size_t>(x)]) << "row " << pageRow << " column " << x;
    };
    for (int y = 0; y < rows; ++y) {
      PlaneRow& row = window->row(y % (2 * r + 1));
      row.clearPlanes();
      for (int x = 0; x < width; ++x) {
        row.widePlane(4)[x] = white[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        // Colour goes into plane 2 here and into plane 0 in FillRow, so the choke has to notice it
        // in either plane.
        row.widePlane(2)[x] = colour[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] ? 500 : 0;
      }
      // A blank row is pushed as none, as the line pipeline does.
      ASSERT_EQ(PushChokeRow(choke.get(), blank[static_cast<std::size_t>(y)] ? nullptr : &row), 0);
      if (y >= r) check(y - r);
    }
    for (int i = 0; i < r; ++i) {
      ASSERT_EQ(PushChokeRow(choke.get(), nullptr), 0);
      // The page may have fewer rows than r. With 3 rows and r = 5 the first two empty pushes give
      // rows -2 and -1, which are skipped, and the last three check rows 0 to 2.
      if (rows - r + i >= 0) check(rows - r + i);
    }
  }
}

}  // namespace
}  // namespace engine
