// The white adjustment table: reading "K315.vlw" and scaling W per pixel.
#include "white_adjust_table.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_codes/colour_codes.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

// A table text: every field `fill`, then the given (field, line, value)s.
struct Override {
  int field, line, value;
};
std::string TableText(int fill, std::initializer_list<Override> overrides = {}, const char* eol = "\n") {
  int v[9][13];
  for (auto& line : v)
    for (int& f : line) f = fill;
  for (const Override& o : overrides) v[o.line][o.field] = o.value;
  std::string text = std::string("White adjustment") + eol;
  for (auto& line : v) {
    for (int f = 0; f < 13; ++f) text += (f ? "," : "") + std::to_string(line[f]);
    text += eol;
  }
  return text;
}

WhiteAdjustPercents Parse(const std::string& text) {
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::optional<WhiteAdjustPercents> t = ParseWhiteAdjustText(bytes);
  EXPECT_TRUE(t) << text;
  return t.value_or(WhiteAdjustPercents{});
}

// W after the table at `level` for one pixel.
std::uint16_t Adjust(const WhiteAdjustPercents& t, std::int32_t level, std::array<std::uint8_t, 3> rgb,
                     std::uint16_t w) {
  auto table = MakeWhiteAdjustTable(t, 1, 1, level);
  std::array<std::uint16_t, 3> plane{7, w, 9};
  EXPECT_EQ(AdjustWhiteLine(table.get(), rgb, plane), 0);
  EXPECT_EQ(plane[0], 7);
  EXPECT_EQ(plane[2], 9);
  return plane[1];
}

TEST(WhiteAdjustTest, EachHighlightLevelScalesTheSecondHalfOfW) {
  // 150 percent everywhere: b = +50; 100 everywhere: b = 0; 50: b = -50.
  const std::array<std::uint8_t, 3> colour{200, 40, 90};
  struct Case {
    int percent;
    std::int32_t level;
    std::uint16_t want;  // for W = 40000 (half 20000)
  };
  for (const Case& tc : {Case{150, 200, 25000}, Case{150, 300, 27500}, Case{150, 400, 30000}, Case{100, 200, 20000},
                         Case{100, 400, 20000}, Case{50, 400, 10000}, Case{50, 200, 15000}, Case{200, 400, 40000}}) {
    const WhiteAdjustPercents t = Parse(TableText(tc.percent));
    EXPECT_EQ(Adjust(t, tc.level, colour, 40000), tc.want) << tc.percent << "% at " << tc.level;
    EXPECT_EQ(Adjust(t, tc.level, {77, 77, 77}, 40000), tc.want) << "grey, " << tc.percent << "% at " << tc.level;
  }
}

TEST(WhiteAdjustTest, PixelsReadTheirHueAndLightnessCells) {
  const std::array<std::uint8_t, 3> nearWhite{254, 254, 254};
  const WhiteAdjustPercents low = Parse(TableText(30));
  EXPECT_EQ(Adjust(low, 400, nearWhite, 40000), 40000) << "254-grey keeps its white: half + half";
  EXPECT_EQ(Adjust(low, 200, nearWhite, 40001), 30000);

  // Grey of lightness 240: column 7 (31 wide), q = 16, neutral lines 7 and 8.
  const WhiteAdjustPercents neutral = Parse(TableText(100, {{0, 7, 100}, {0, 8, 200}}));
  // Neutral percent (200 x 16 + 100 x 15) / 31 = 4700 / 31 = 151, so b = +51;
  // at level 400 the half 20000 grows by 20000 x 51 x 400 / 40000 = 10200.
  EXPECT_EQ(Adjust(neutral, 400, {240, 240, 240}, 40000), 30200);

  // Red: the hue 45 and a hue that comes out 405 both read row 1 with no
  // share of row 2; lightness 150 sits in column 4. Chroma 100 of 255 blends
  // the red value 180 with the neutral 100.
  const WhiteAdjustPercents red = Parse(TableText(100, {{1, 4, 180}, {1, 5, 180}, {2, 4, 0}, {2, 5, 0}}));
  // (155 x 100 + 100 x 180) / 255 = 33500 / 255 = 131, so b = +31 and the
  // half 20000 grows by 20000 x 31 x 400 / 40000 = 6200.
  const std::uint16_t want = 26200;
  EXPECT_EQ(Adjust(red, 400, {200, 100, 100}, 40000), want);
  EXPECT_EQ(Adjust(red, 400, {200, 100, 101}, 40000), want);
  // Hue 390 lies halfway between row 12 (hue 375) and row 13, a copy of row 1.
  const WhiteAdjustPercents wrap = Parse(TableText(100, {{1, 4, 200}, {1, 5, 200}}));
  EXPECT_GT(Adjust(wrap, 400, {200, 100, 125}, 40000), 20000);
}

TEST(WhiteAdjustTest, HueLightnessModel) {
  struct Case {
    std::array<std::uint8_t, 3> rgb;
    HueLightness want;
  };
  const Case cases[] = {
      {{255, 0, 0}, {127, 255, 45}},    {{255, 255, 0}, {127, 255, 105}},  {{0, 255, 0}, {127, 255, 165}},
      {{0, 255, 255}, {127, 255, 225}}, {{0, 0, 255}, {127, 255, 285}},    {{255, 0, 255}, {127, 255, 345}},
      {{90, 90, 90}, {90, 0, 0}},       {{200, 100, 101}, {150, 100, 45}}, {{200, 100, 160}, {150, 100, 369}},
  };
  for (const Case& c : cases) {
    const HueLightness h = RgbToHueLightness(c.rgb[0], c.rgb[1], c.rgb[2]);
    EXPECT_EQ(h.lightness, c.want.lightness) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
    EXPECT_EQ(h.chroma, c.want.chroma) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
    EXPECT_EQ(h.hue, c.want.hue) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
  }
}

TEST(WhiteAdjustTest, HueQuotientsAreExactForEverySpread) {
  // The kernel divides by the chroma through reciprocals; every spread s and
  // every share d of it must give the truncated quotient 60 d / s, upward
  // (R largest, B smallest) and downward (G largest, B smallest).
  for (int s = 1; s < 256; ++s)
    for (int d = 0; d <= s; ++d) {
      const auto up = RgbToHueLightness(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(d), 0);
      ASSERT_EQ(up.hue, 45 + 60 * d / s) << s << " " << d;
      if (d == s) continue;  // (s, s, 0) is yellow from the other side
      const auto down = RgbToHueLightness(static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(s), 0);
      ASSERT_EQ(down.hue, 165 - 60 * d / s) << s << " " << d;
    }
}

TEST(WhiteAdjustTest, ResultsStayWithinSixteenBits) {
  const WhiteAdjustPercents most = Parse(TableText(255));
  EXPECT_EQ(Adjust(most, 400, {10, 200, 30}, 65280), 65535);
  const WhiteAdjustPercents none = Parse(TableText(0));
  EXPECT_EQ(Adjust(none, 1000, {10, 200, 30}, 65280), 0) << "a level beyond 400 takes no more than all";
}

TEST(WhiteAdjustTest, TextsThatAreNotTablesAreRefused) {
  EXPECT_EQ(Parse(TableText(100, {}, "\r\n")), Parse(TableText(100))) << "Windows line ends";
  std::string trailingComma = TableText(100);
  trailingComma.insert(trailingComma.find('\n', trailingComma.find('\n') + 1), ",");
  EXPECT_EQ(Parse(trailingComma), Parse(TableText(100)));

  const std::string good = TableText(100);
  std::string nineLines = good.substr(0, good.rfind('\n', good.size() - 2) + 1);
  std::string twelveFields = good;
  twelveFields.erase(twelveFields.rfind(','), 4);
  std::string overByte = TableText(100, {{5, 3, 256}});
  std::string word = good;
  word.replace(word.rfind("100"), 3, "1x0");
  std::string longLine = "title" + std::string(95, ' ') + "\n" + good.substr(good.find('\n') + 1);
  std::string negative = TableText(100, {{2, 2, -1}});
  for (const std::string& text : {nineLines, twelveFields, overByte, word, longLine, negative, std::string()}) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_FALSE(ParseWhiteAdjustText(bytes)) << text;
  }
}

class WhiteAdjustFileTest : public platform::testing::PlatformTest {
 protected:
  WhiteAdjustFileTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", root().string()); }
  ~WhiteAdjustFileTest() override { platform::ClearModuleOverrides(); }
};

TEST_F(WhiteAdjustFileTest, ReadFromTheDataFolder) {
  std::int32_t err = 0;
  EXPECT_FALSE(CreateWhiteAdjustTable(4, 2, 300, err));
  EXPECT_EQ(err, kWhiteAdjustNoFile);
  const std::string text = TableText(120, {{0, 0, 60}});
  ASSERT_TRUE(platform::WriteWholeFile((root() / "K315.vlw").string(),
                                       std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
  auto table = CreateWhiteAdjustTable(4, 2, 300, err);
  ASSERT_TRUE(table);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(table->width, 4);
  EXPECT_EQ(table->start, 2);
  EXPECT_EQ(table->highlightLevel, 300);
  EXPECT_EQ(table->t[0][0], 60);
  EXPECT_EQ(table->t[13][8], 120);

  std::array<std::uint8_t, 12> rgb{};
  std::array<std::uint16_t, 6> plane{};
  EXPECT_EQ(AdjustWhiteLine(table.get(), std::span(rgb).first(9), plane), kWhiteAdjustBadLine) << "row of three pixels";
  EXPECT_EQ(AdjustWhiteLine(table.get(), rgb, plane), 0);
  EXPECT_EQ(AdjustWhiteLine(table.get(), rgb, std::span(plane).first(5)), kWhiteAdjustBadLine) << "plane too short";
  EXPECT_EQ(AdjustWhiteLine(nullptr, rgb, plane), kWhiteAdjustBadLine);
}

}  // namespace
}  // namespace engine
