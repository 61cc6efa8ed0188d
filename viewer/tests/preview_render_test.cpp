// The preview: the per-pixel conversion in its five variants, the fixed
// colour data, and which variant Render draws a job with.
#include <gtest/gtest.h>

#include <vector>

#include "viewer/density_to_rgb.h"
#include "viewer/preview_color_tables.h"
#include "viewer/vlp_file.h"
#include "vlp_test_support.h"

namespace viewer::testing {
namespace {

// Channels are plain ints in red, green, blue order. The drawn buffers hold blue first, so code
// that fills an Rgb from one has to turn the order round.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Rgb;
// without it a failed comparison would print the struct's raw bytes.
void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Red goes in the low byte, then green, then blue: (10, 20, 30) becomes 0x1E140A. The channels are
// not masked, so each must lie in 0 to 255 or it spills into its neighbour.
constexpr std::uint32_t ColorRef(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

// Converts a single pixel. The output starts as 1, 2, 3, so a conversion that wrote nothing would
// come back as (3, 2, 1), a colour no case expects. White goes in as a one-byte buffer even when
// it is 0, which differs from passing no white buffer at all.
Rgb ConvertOne(PreviewVariant variant, std::vector<std::uint8_t> cmyk, int white, std::uint32_t bg, int showWhite) {
  const std::uint8_t w[1] = {static_cast<std::uint8_t>(white)};
  std::uint8_t bgr[3] = {1, 2, 3};
  ConvertDensityToRgb(variant, cmyk, w, bgr, 1, showWhite, bg);
  return {bgr[2], bgr[1], bgr[0]};
}

using V = PreviewVariant;
constexpr std::uint32_t kBlack = 0, kWhite = 0xFFFFFF;
// Navy and brown have three different channels, so swapping red and blue shows on them; on black,
// white or grey it would not.
constexpr std::uint32_t kNavy = ColorRef(10, 20, 30), kBrown = ColorRef(100, 50, 0), kGrey = ColorRef(128, 128, 128);

struct Case {
  const char* what;
  PreviewVariant variant;
  std::vector<std::uint8_t> cmyk;  // C, M, Y, K dot counts
  // Cast to one byte by ConvertOne, so 0 to 255; counts above a full 64 are valid input.
  int white;
  std::uint32_t bg;
  int showWhite;
  Rgb expected;
};

// Worked by hand from the curves (white 16 -> 149, 32 -> 200, 64 -> 255)
// and the tables' fixed entries: standard [32][0][0] (75, 210, 255),
// [0][0][32] (255, 255, 42), [31][31][31] (2, 2, 2), [32][32][32] black;
// colour matching [32][0][0] (0, 96, 255), [0][32][0] (255, 0, 53),
// [32][32][32] black.
const Case kCases[] = {
    {"no dots over the garment", V::kNoWhite, {0, 0, 0, 0}, 0, kNavy, 0, {10, 20, 30}},
    {"over a white garment the entry itself", V::kNoWhite, {100, 0, 0, 0}, 0, kWhite, 0, {75, 210, 255}},
    {"composited over the garment", V::kNoWhite, {100, 0, 0, 0}, 0, kBrown, 0, {0, 5, 0}},
    {"show white without a white layer", V::kNoWhite, {100, 0, 0, 0}, 0, kNavy, 1, {10, 20, 30}},
    {"full colour inks", V::kNoWhite, {64, 64, 64, 0}, 0, kWhite, 0, {2, 2, 2}},
    {"black folded into overflowing inks", V::kNoWhite, {2, 2, 2, 64}, 0, kWhite, 0, {0, 0, 0}},

    {"no dots, no white: the garment", V::kStandard, {0, 0, 0, 0}, 0, kNavy, 0, {10, 20, 30}},
    {"full white alone is white", V::kStandard, {0, 0, 0, 0}, 64, kNavy, 0, {255, 255, 255}},
    {"white above full counts as full", V::kStandard, {0, 0, 0, 0}, 200, kNavy, 0, {255, 255, 255}},
    {"white alone at its own strength", V::kStandard, {0, 0, 0, 0}, 32, kBlack, 0, {200, 200, 200}},
    {"one white dot under colour counts as 16", V::kStandard, {100, 0, 0, 0}, 1, kBlack, 0, {0, 104, 149}},
    {"colour over full white", V::kStandard, {100, 0, 0, 0}, 64, kBlack, 0, {75, 210, 255}},
    {"show white: the white layer alone", V::kStandard, {100, 0, 0, 0}, 32, kBrown, 1, {221, 210, 200}},

    {"colour matching over thin white", V::kMatching, {64, 0, 0, 0}, 1, kBlack, 0, {0, 0, 149}},
    {"colour matching over full white", V::kMatching, {0, 64, 0, 0}, 64, kNavy, 0, {255, 0, 53}},
    {"colour matching, black dots to all inks", V::kMatching, {0, 0, 0, 64}, 64, kNavy, 0, {0, 0, 0}},
    {"colour matching, no dots", V::kMatching, {0, 0, 0, 0}, 0, kNavy, 0, {10, 20, 30}},
    {"colour matching, show white", V::kMatching, {64, 0, 0, 0}, 32, kBrown, 1, {221, 210, 200}},

    {"no black, softened on a grey garment", V::kStandardNoBlack, {0, 0, 100, 0}, 64, kGrey, 0, {255, 255, 63}},
    {"no black, no colour: the white layer", V::kStandardNoBlack, {0, 0, 0, 0}, 32, kBlack, 0, {200, 200, 200}},
    {"no black, show white", V::kStandardNoBlack, {0, 0, 100, 0}, 32, kBrown, 1, {221, 210, 200}},

    {"matching, no black, full white", V::kMatchingNoBlack, {64, 0, 0, 0}, 64, kNavy, 0, {0, 96, 255}},
    {"matching, no black, no white: the garment", V::kMatchingNoBlack, {64, 0, 0, 0}, 0, kNavy, 0, {10, 20, 30}},
    {"matching, no black, white alone", V::kMatchingNoBlack, {0, 0, 0, 0}, 64, kNavy, 0, {255, 255, 255}},
    {"matching, no black, nothing", V::kMatchingNoBlack, {0, 0, 0, 0}, 0, kNavy, 0, {10, 20, 30}},
    {"matching, no black, show white", V::kMatchingNoBlack, {64, 0, 0, 0}, 32, kBrown, 1, {221, 210, 200}},
};

// Colour over a ground comes out as entry plus ground minus 255, held at 0: (75, 210, 255) over
// brown (100, 50, 0) gives (0, 5, 0). White alone mixes with the garment by its strength: 32 dots
// give 200, so red over brown is 200 + 100 x 55 / 255, which is 221 with the fraction dropped.
TEST(PreviewConversion, WorkedPixels) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // With one white dot under colour the ground is 149, the curve's value for 16: cyan gives 75 +
    // 149 - 255, held at 0, then 104 and 149.
    EXPECT_EQ(ConvertOne(c.variant, c.cmyk, c.white, c.bg, c.showWhite), c.expected);
  }
}

// On a black garment the softening keeps 80 % of the colour: full cyan
// (75, 210, 255) over full white blends to 0.8 x + 51, rounded: red 111
// before the tone curve, green 219, blue 255.
TEST(PreviewConversion, NoBlackRedGoesThroughTheToneCurve) {
  // Only red is expected through the curve; green and blue stay as blended.
  EXPECT_EQ(ConvertOne(V::kStandardNoBlack, {100, 0, 0, 0}, 64, kBlack, 0), (Rgb{kRedToneCurve[111], 219, 255}));
  // Keeps the check above meaningful: if the curve left 111 unchanged, a conversion that skipped
  // it would pass too.
  EXPECT_LT(kRedToneCurve[111], 111);
}

// An empty white buffer overrides the variant asked for. The expected (0, 5, 0) is the same pixel
// that the worked cases give for kNoWhite over brown.
TEST(PreviewConversion, WithoutWhiteEveryVariantDrawsAsNoWhite) {
  const std::vector<std::uint8_t> cmyk = {100, 0, 0, 0};
  for (V variant : {V::kStandard, V::kMatching, V::kStandardNoBlack, V::kMatchingNoBlack}) {
    std::uint8_t bgr[3] = {};
    ConvertDensityToRgb(variant, cmyk, {}, bgr, 1, 0, kBrown);
    EXPECT_EQ((Rgb{bgr[2], bgr[1], bgr[0]}), (Rgb{0, 5, 0})) << static_cast<int>(variant);
  }
}

// A count larger than the buffers is held to them; a white buffer too short
// for the count is no white buffer.
TEST(PreviewConversion, CountHeldToTheBuffers) {
  // Room for three pixels of colour, two of white and four of output. The output is filled with 7
  // so that a write past the drawn pixels shows.
  const std::vector<std::uint8_t> cmyk(4 * 3, 0), white(2, 64);
  std::vector<std::uint8_t> bgr(3 * 4, 7);
  // The count of 100 is cut to the two pixels the output span holds before the white buffer is
  // judged. Two white bytes are then enough, and both pixels come out full white; judged against
  // 100 the layer would have been dropped.
  ConvertDensityToRgb(V::kStandard, cmyk, white, std::span(bgr).first(6), 100, 0, kBlack);
  EXPECT_EQ(bgr, (std::vector<std::uint8_t>{255, 255, 255, 255, 255, 255, 7, 7, 7, 7, 7, 7}));
  // Now three pixels are drawn but only two white bytes exist, so the white layer is ignored for
  // all three, not just for the last. With no dots the garment remains, stored as blue, green,
  // red: 30, 20, 10.
  ConvertDensityToRgb(V::kStandard, cmyk, white, bgr, 3, 0, kNavy);
  EXPECT_EQ(bgr, (std::vector<std::uint8_t>{30, 20, 10, 30, 20, 10, 30, 20, 10, 7, 7, 7}));
}

TEST(PreviewColourData, FixedEntries) {
  // Spells the layout out instead of calling TableOffset, so the two can be held against each
  // other. Each ink has 33 steps, 0 to 32, with cyan slowest and yellow fastest (1089 is 33 x 33).
  // An entry is three bytes, red first, unlike the drawn pixels.
  auto entry = [](const ColorTable& t, int c, int m, int y) {
    const std::size_t at = (static_cast<std::size_t>(c) * 1089 + static_cast<std::size_t>(m) * 33 + static_cast<std::size_t>(y)) * 3;
    return Rgb{t[at], t[at + 1], t[at + 2]};
  };
  EXPECT_EQ(entry(kStandardColorTable, 0, 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(entry(kStandardColorTable, 32, 32, 32), (Rgb{0, 0, 0}));
  EXPECT_EQ(entry(kStandardColorTable, 32, 0, 0), (Rgb{75, 210, 255}));
  EXPECT_EQ(entry(kStandardColorTable, 0, 32, 0), (Rgb{250, 15, 255}));
  EXPECT_EQ(entry(kStandardColorTable, 0, 0, 32), (Rgb{255, 255, 42}));
  EXPECT_EQ(entry(kStandardColorTable, 31, 31, 31), (Rgb{2, 2, 2}));
  EXPECT_EQ(entry(kMatchingColorTable, 0, 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(entry(kMatchingColorTable, 32, 32, 32), (Rgb{0, 0, 0}));
  EXPECT_EQ(entry(kMatchingColorTable, 32, 0, 0), (Rgb{0, 96, 255}));
  EXPECT_EQ(entry(kMatchingColorTable, 0, 32, 0), (Rgb{255, 0, 53}));
  EXPECT_EQ(entry(kMatchingColorTable, 0, 0, 32), (Rgb{253, 255, 0}));
}

// The inks darken: along each ink's axis of either table no entry is
// lighter than the one before (apart from the fixed entries at the end).
TEST(PreviewColourData, MoreInkIsNeverLighter) {
  for (const ColorTable* table : {&kStandardColorTable, &kMatchingColorTable})
    for (int axis = 0; axis < 3; ++axis)
      for (int i = 1; i < kTableTop; ++i) {
        const int at[3] = {axis == 0 ? i : 0, axis == 1 ? i : 0, axis == 2 ? i : 0};
        // Steps back on the tested axis only, because the other two are 0 and stay there: (0, 5,
        // 0) gives (0, 4, 0). Starting i at 1 ensures there is an entry before.
        const int before[3] = {at[0] ? at[0] - 1 : 0, at[1] ? at[1] - 1 : 0, at[2] ? at[2] - 1 : 0};
        const std::size_t a = TableOffset(at[0], at[1], at[2]), b = TableOffset(before[0], before[1], before[2]);
        // Lightness is the sum of the three channels, so a single channel may rise as long as the
        // sum does not.
        EXPECT_LE((*table)[a] + (*table)[a + 1] + (*table)[a + 2], (*table)[b] + (*table)[b + 1] + (*table)[b + 2])
            << (table == &kStandardColorTable ? "standard" : "matching") << " axis " << axis << " step " << i;
      }
}

TEST(PreviewColourData, RedToneCurveDarkensTheMiddleTones) {
  const std::pair<int, int> points[] = {{0, 0},    {16, 11},   {32, 23},   {64, 46},   {96, 72},   {128, 100},
                                        {160, 133}, {192, 171}, {224, 213}, {240, 234}, {254, 254}, {255, 255}};
  for (const auto& [in, out] : points) EXPECT_EQ(kRedToneCurve[static_cast<std::size_t>(in)], out) << in;
  // The points pin only some of the inputs; this covers those between them, where the curve may
  // stay level but not fall.
  for (std::size_t i = 1; i < kRedToneCurve.size(); ++i) EXPECT_LE(kRedToneCurve[i - 1], kRedToneCurve[i]) << i;
}

// Render: which variant a job is drawn with, checked against the
// conversion of the job's own density buffers.
class RenderTest : public VlpTest {
 protected:
  // A job with white and colour dots in a few preview pixels, on a small
  // custom platen (a preview of 100 x 100 pixels).
  static Bytes Job(char letter, bool matching, bool noBlack, bool whiteLayer = true) {
    VlpBuilder b;
    b.EngineLikeHeader(letter, matching, noBlack).Platen(768, 800);
    // A job with letter 'E' gets no white layer, even when whiteLayer is left at its default of
    // true.
    if (whiteLayer && letter != 'E') {
      b.WhiteStart().Compress(0).LineFeed(378);
      // The bytes have 8, 4, 1, 8, 0 and 4 bits set, so the white ranges from none to solid along
      // the row.
      for (int n = 0; n < 4; ++n) b.Row(60, Bytes{0xFF, 0x0F, 0x01, 0xFF, 0x00, 0x3C}, false);
    }
    b.ColorStart().Compress(0).LineFeed(378);
    // The four rows of a line differ from one another, which gives the colour planes different
    // counts. VariantByJob needs that to tell the variants' drawings apart.
    for (int n = 0; n < 4; ++n) {
      b.Row(14, Bytes{0x00, 0x01, 0x00, 0x00, 0xFF}, false).Row(15, Bytes{0x0F, 0x00, 0xFF, 0x00}, false);
      b.Row(16, Bytes{0xFF, 0x03, 0x00, 0x00, 0x81}, false).Row(17, Bytes{0x00, 0xFF, 0x10, 0x00}, false);
    }
    return b.End().bytes();
  }

  // What the variant draws from the file's buffers.
  static std::vector<std::uint8_t> Expected(const CVlpFile& file, PreviewVariant variant, int showWhite,
                                            std::uint32_t bg, bool withWhite) {
    // The size comes from the file's own picture, so the file must be loaded first. The same
    // conversion does the drawing, so a match proves the choice of variant and inputs, not the
    // arithmetic, which WorkedPixels covers.
    std::vector<std::uint8_t> bgr(file.dibBits().size());
    ConvertDensityToRgb(variant, file.cmykDensity(), withWhite ? file.whiteDensity() : std::span<const std::uint8_t>{},
                        bgr, bgr.size() / 3, showWhite, bg);
    return bgr;
  }
};

TEST_F(RenderTest, VariantByJob) {
  struct JobCase {
    const char* what;
    char letter;
    bool matching, noBlack, whiteLayer;
    PreviewVariant variant;
    bool jobColours;  // false: drawn on white, never the white layer alone
  };
  const JobCase cases[] = {
      {"colour only, colour matching: standard on white", 'E', true, false, false, V::kNoWhite, false},
      {"with white, colour matching", 'H', true, false, true, V::kMatching, true},
      {"with white, colour matching, no black", 'H', true, true, true, V::kMatchingNoBlack, true},
      {"with white, standard", 'H', false, false, true, V::kStandard, true},
      {"with white, standard, no black", 'H', false, true, true, V::kStandardNoBlack, true},
      {"with white but no white layer", 'H', true, true, false, V::kNoWhite, true},
  };
  for (const JobCase& c : cases) {
    for (int showWhite : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", show white " << showWhite);
      CVlpFile file(WriteJobFile(Job(c.letter, c.matching, c.noBlack, c.whiteLayer)));
      // Set afresh for each load, because LoadFile writes back the background it really used: a
      // colour-only job turns brown into white.
      std::uint32_t background = kBrown;
      std::string text;
      ASSERT_EQ(file.LoadFile(&text, 0, &background, showWhite, 0), 0) << text;
      // Expected takes its size from this buffer, so without this check two empty pictures would
      // compare equal.
      ASSERT_FALSE(file.dibBits().empty());
      const std::vector<std::uint8_t> drawn(file.dibBits().begin(), file.dibBits().end());
      // A colour-only job is expected on white with show white off, whatever the caller passed for
      // either.
      const std::vector<std::uint8_t> expected =
          c.jobColours ? Expected(file, c.variant, showWhite, kBrown, c.whiteLayer)
                       : Expected(file, c.variant, 0, kWhite, false);
      EXPECT_EQ(drawn, expected);
      EXPECT_EQ(background, c.jobColours ? kBrown : kWhite);
      // The job tells the variants apart (the white layer alone is drawn
      // alike by all of them).
      for (V other : {V::kStandard, V::kMatching, V::kStandardNoBlack, V::kMatchingNoBlack})
        if (other != c.variant && c.whiteLayer && !showWhite) {
          // Guards the test itself: if another variant drew this job alike, the comparison above
          // could not show which one Render chose.
          EXPECT_TRUE(drawn != Expected(file, other, 0, kBrown, true)) << static_cast<int>(other);
        }
    }
  }
}

// A new background redraws from the kept buffers; the buffers stay.
TEST_F(RenderTest, RedrawsFromTheKeptBuffers) {
  CVlpFile file(WriteJobFile(Job('H', true, false)));
  std::uint32_t background = kBlack;
  std::string text;
  ASSERT_EQ(file.LoadFile(&text, 0, &background, 0, 0), 0) << text;
  // Copies, since the Render calls below draw the picture anew.
  const std::vector<std::uint8_t> onBlack(file.dibBits().begin(), file.dibBits().end());
  const std::vector<std::uint8_t> densities(file.cmykDensity().begin(), file.cmykDensity().end());
  EXPECT_EQ(file.Render(0, kNavy, 0), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(file.dibBits().begin(), file.dibBits().end()),
            Expected(file, V::kMatching, 0, kNavy, true));
  // Going back to black must give the first picture exactly; a redraw that built on the navy
  // pixels instead of the densities would differ.
  EXPECT_EQ(file.Render(0, kBlack, 0), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(file.dibBits().begin(), file.dibBits().end()), onBlack);
  EXPECT_EQ(std::vector<std::uint8_t>(file.cmykDensity().begin(), file.cmykDensity().end()), densities);
}

// A job without a layer start has no buffers: nothing to draw.
TEST_F(RenderTest, JobWithoutLayerStartDrawsNothing) {
  VlpBuilder b;
  // Only a header and an end. Loading this is no error, and neither is a later Render: both return
  // 0 and leave the picture empty.
  b.EngineLikeHeader('H').End();
  CVlpFile file(WriteJobFile(b.bytes()));
  std::uint32_t background = kBlack;
  std::string text;
  EXPECT_EQ(file.LoadFile(&text, 0, &background, 1, 0), 0) << text;
  EXPECT_TRUE(file.dibBits().empty());
  EXPECT_EQ(file.Render(0, kNavy, 1), 0);
  EXPECT_TRUE(file.dibBits().empty());
}

}  // namespace
}  // namespace viewer::testing
