// The transparent-colour list "K315.vlt": lines, labels, counts and the file beside the library.
#include "color_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace advanced {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct ColorCase {
  const char* name;
  std::string_view file;
  std::uint32_t rgb;      // of the first entry
  const char* label;      // of the first entry
};

class ColorTableLines : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorTableLines, GiveColourAndLabel) {
  std::vector<ColorEntry> table;
  ASSERT_EQ(ParseColorTable(Bytes(GetParam().file), table), kColorTableRead);
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table[0].rgb, GetParam().rgb);
  EXPECT_STREQ(table[0].label, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColorTableLines,
    ::testing::Values(
        ColorCase{"Black", "1\n0,0,0,Black\n", 0, "Black (0,0,0)"},
        ColorCase{"CarriageReturns", "1\r\n0,177,64,Green\r\n", 0x40B100, "Green (0,177,64)"},
        // Only the low eight bits of a component count; the label keeps what was written.
        ColorCase{"ComponentAbove255", "1\n300,0,0,Red\n", 0x00002C, "Red (300,0,0)"},
        ColorCase{"NameEndsAtComma", "1\n1,2,3,Blue,extra\n", 0x030201, "Blue (1,2,3)"},
        // A name with neither line end nor comma behind it is empty.
        ColorCase{"NameWithoutLineEnd", "1\n1,2,3,Blue", 0x030201, " (1,2,3)"},
        // A counted line missing at the end.
        ColorCase{"MissingLine", "1\n", 0, " (0,0,0)"},
        ColorCase{"LongNameCut", "1\n10,20,30,A colour name far longer than the label holds\n", 0x1E140A,
                  "A colour name far longer than t"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ColorTable, CountsOutsideTheRangeAreRefused) {
  std::vector<ColorEntry> table;
  for (std::string_view file : {"0\n1,2,3,A\n", "-3\n", "", "abc\n", "257\n", "99999999999999\n"}) {
    EXPECT_EQ(ParseColorTable(Bytes(file), table), kColorTableNoCount) << file;
    EXPECT_TRUE(table.empty());
  }
  EXPECT_EQ(ParseColorTable(Bytes("256\n"), table), kColorTableRead);
  EXPECT_EQ(table.size(), 256u);
}

TEST(ColorTable, LongLinesAreTakenInPiecesOf99Characters) {
  // The piece after the first 99 characters is the next colour line.
  const std::string file = "2\n1,2,3,Name" + std::string(100, 'x') + "\n";
  std::vector<ColorEntry> table;
  ASSERT_EQ(ParseColorTable(Bytes(file), table), kColorTableRead);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].rgb, 0x030201u);
  EXPECT_STREQ(table[0].label, " (1,2,3)");  // the first piece has no line end after the name
  EXPECT_EQ(table[1].rgb, 0u);
}

class ColorTableFile : public platform::testing::PlatformTest {};

TEST_F(ColorTableFile, IsReadBesideTheLibrary) {
  platform::OverrideModuleFolder("K315AdUi.dll", root().string());
  std::vector<ColorEntry> table;
  EXPECT_EQ(ReadColorTable(table), kColorTableNotOpened);
  const std::string file = "2\n255,255,255,White\n0,0,0,Black\n";
  std::ofstream(root() / "K315.vlt", std::ios::binary) << file;
  ASSERT_EQ(ReadColorTable(table), kColorTableRead);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_STREQ(table[1].label, "Black (0,0,0)");
}

}  // namespace
}  // namespace advanced
