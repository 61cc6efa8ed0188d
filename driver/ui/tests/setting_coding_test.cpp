// The stored codings of the main page's trackbars.
#include "page/setting_coding.h"

#include <gtest/gtest.h>

namespace ui_plugin {
namespace {

struct ColorStepCase {
  std::int32_t stored;
  bool matchingOff;
  int position;
};

TEST(SettingCoding, ColourStepsReadAsTheirMatchingStateSays) {
  const ColorStepCase cases[] = {
      {41, false, 0}, {0, false, 5}, {17, false, 17}, {40, false, 40},  // colour matching on
      {0, true, 0},   {41, true, 40}, {17, true, 17},                    // off: as stored (41 is out of range)
      {-3, false, 0}, {99, true, 40}};                                   // damaged values stay on the scale
  for (const ColorStepCase& c : cases)
    EXPECT_EQ(DecodeColorStep(c.stored, c.matchingOff), c.position) << c.stored << " " << c.matchingOff;
}

TEST(SettingCoding, ColourStepZeroIsStored41WithMatchingOn) {
  EXPECT_EQ(EncodeColorStep(0, false), 41);
  EXPECT_EQ(EncodeColorStep(0, true), 0);
  EXPECT_EQ(EncodeColorStep(12, false), 12);
  EXPECT_EQ(EncodeColorStep(12, true), 12);
}

TEST(SettingCoding, HighlightLevels) {
  const std::pair<std::int32_t, int> reads[] = {{0, 0}, {200, 1}, {300, 2}, {400, 3}, {250, 0}, {-1, 0}};
  for (const auto& [stored, position] : reads) EXPECT_EQ(DecodeHighlight(stored), position) << stored;
  const std::pair<int, std::int32_t> writes[] = {{0, 0}, {1, 200}, {2, 300}, {3, 400}, {7, 400}};
  for (const auto& [position, stored] : writes) EXPECT_EQ(EncodeHighlight(position), stored) << position;
}

}  // namespace
}  // namespace ui_plugin
