// The user's settings mapped into the engine's two blocks.
#include "job/devmode_mapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver_common/devmode_handler.h"
#include "platform/files/windows_path.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace render {
namespace {

// Starts each test from the default settings of the user and the device, changes a few fields,
// runs the mapping and compares the engine's two blocks. Both dm_ and pdev_ live through all
// passes of a test's loop, and the mapping writes into dm_ as well, so a loop sets again whatever
// its next case depends on. Engineering fields count only after Override() or the same three
// values set by hand. The resolution callbacks at the end need none of this state.
class DevmodeMappingTest : public platform::testing::PlatformTest {
 protected:
  DevmodeMappingTest() {
    // The platen table is looked up in this module's folder; without it the mapping ends with -5.
    platform::OverrideModuleFolder("K315Uni.dll", PX_BIN_FOLDER);
    // The defaults are written over the struct as 1952 raw bytes, so this number has to follow any
    // change of its size.
    driver::WriteDevmodeDefaults(std::span<std::uint8_t, 1952>(reinterpret_cast<std::uint8_t*>(&dm_), 1952));
    pdev_.settings = DeviceDefaultSettings();
    pdev_.job = DeviceDefaultJob();
    pdev_.platenId = 200;
  }
  ~DevmodeMappingTest() override { platform::ClearModuleOverrides(); }

  std::int32_t Apply() { return ApplyDevmodeToPdev(pdev_, dm_); }
  // Opens all three gates of the engineering block. EngineeringGates shows that a size of 1755, or
  // either flag at 0, keeps it shut.
  void Override() {
    dm_.engineering.size = 1756;
    dm_.engineering.enabled = 1;
    dm_.engineering.overrideOn = 1;
  }

  driver::PrivateDevmode dm_{};
  OemPdev pdev_{};
};

TEST_F(DevmodeMappingTest, StoredStepsAreDecodedOnlyWithColourMatching) {
  struct Case {
    // With matching on, 0 counts as unset and gives level 5, so level 0 needs a stored value of
    // its own, 41; 17 stays 17. With matching off the stored number passes unchanged, and 41 stays
    // 41.
    std::int32_t stored, matchingOff, level;
  } cases[] = {{0, 0, 5}, {41, 0, 0}, {17, 0, 17}, {41, 1, 41}, {0, 1, 0}};
  for (const Case& c : cases) {
    dm_.saturation = dm_.contrast = c.stored;
    dm_.colorMatchingOff = c.matchingOff;
    EXPECT_EQ(Apply(), 0);
    EXPECT_EQ(pdev_.settings.chromaLevel, c.level) << c.stored << "/" << c.matchingOff;
    EXPECT_EQ(pdev_.settings.improveLevel, c.level) << c.stored << "/" << c.matchingOff;
  }
}

TEST_F(DevmodeMappingTest, WhiteModesAndTheMaskTable) {
  // Without white-only, noBlack moves the ink mode from 2 to 1 and the separation from 3 to 2.
  // White-only gives ink mode 3 and separation 2, and drops the choke width of 4 to 0.
  struct Case {
    std::int32_t whiteOnly, noBlack, maskLevel;
    // The curve is ten times the mask level less one: level 4 gives 30. The amount is 200 at level
    // 1, 300 at level 2 and 400 from level 3 on.
    std::int32_t inkMode, separation, choke, curve, amount, storedMask;
  } cases[] = {
      {0, 0, 0, 2, 3, 4, 20, 400, 3},  // unset level: 3, written back
      {0, 0, 1, 2, 3, 4, 0, 200, 1},  {0, 1, 2, 1, 2, 4, 10, 300, 2},
      {1, 0, 4, 3, 2, 0, 30, 400, 4},  {1, 1, 5, 3, 2, 0, 40, 400, 5},
  };
  for (const Case& c : cases) {
    dm_.colorOnly = 0;
    dm_.whiteOnly = c.whiteOnly;
    dm_.noBlackInk = c.noBlack;
    // Set anew in each pass because the mapping stores the level it used back into dm_: the first
    // case leaves 3 there, not 0.
    dm_.maskLevel = c.maskLevel;
    dm_.chokeWidth = 4;
    dm_.highlight = 300;
    // Ink volume and print mode are asked for here so that the zeros expected below prove that
    // white discards them.
    dm_.inkVolume = 7;
    dm_.printMode = 1;
    EXPECT_EQ(Apply(), 0);
    const WhiteSettings& w = pdev_.settings.white;
    EXPECT_EQ(w.whiteOn, 1);
    EXPECT_EQ(w.whiteInkMode, c.inkMode) << c.maskLevel;
    EXPECT_EQ(pdev_.settings.separationMode, c.separation) << c.maskLevel;
    EXPECT_EQ(w.chokeWidthX, c.choke);
    EXPECT_EQ(w.chokeWidthY, c.choke);
    EXPECT_EQ(w.whiteCurveLevel, c.curve) << c.maskLevel;
    EXPECT_EQ(w.whiteAmount, c.amount) << c.maskLevel;
    EXPECT_EQ(w.maskLevel, c.storedMask);
    EXPECT_EQ(dm_.maskLevel, c.storedMask) << "the job's settings hold the level used";
    EXPECT_EQ(w.highlightLevel, 300);
    EXPECT_EQ(pdev_.settings.inkVolumeIndex, 0) << "white sets no ink volume";
    EXPECT_EQ(pdev_.settings.printMode, 0);
    EXPECT_EQ(pdev_.job.printMode, 0);
    EXPECT_EQ(UsesSecondGeneration(dm_), c.whiteOnly == 0);
  }
}

TEST_F(DevmodeMappingTest, ColourOnlyKeepsPrintModeInkVolumeAndKeyDefaults) {
  dm_.colorOnly = 1;
  dm_.printMode = 1;
  dm_.inkVolume = 7;
  // The key is requested, yet colour-only printing leaves it off.
  dm_.transparentOn = 1;
  EXPECT_EQ(Apply(), 0);
  EXPECT_EQ(pdev_.settings.printMode, 1);
  EXPECT_EQ(pdev_.job.printMode, 1);
  EXPECT_EQ(pdev_.settings.inkVolumeIndex, 7);
  EXPECT_EQ(pdev_.settings.white.whiteOn, 0);
  EXPECT_EQ(pdev_.settings.separationMode, 0);
  EXPECT_EQ(pdev_.settings.keyColorOn, 0);
  EXPECT_EQ(pdev_.settings.keyColorRadius, 50);
}

TEST_F(DevmodeMappingTest, EngineeringGates) {
  struct Case {
    std::uint32_t size;
    // The expected 1 and 1 are the device defaults, kept while a gate is shut. Once open, the
    // stored halftone 0 is taken and autoDataFiles drops to 0.
    std::int32_t enabled, overrideOn, autoDataFiles, halftone;
  } cases[] = {{1755, 1, 1, 1, 1}, {1756, 0, 1, 1, 1}, {1756, 1, 0, 1, 1}, {1756, 1, 1, 0, 0}};
  for (const Case& c : cases) {
    // Starts from the defaults again, so that no case passes on values an earlier one left.
    pdev_.settings = DeviceDefaultSettings();
    dm_.engineering.size = c.size;
    dm_.engineering.enabled = c.enabled;
    dm_.engineering.overrideOn = c.overrideOn;
    dm_.engineering.halftoneType = 0;
    EXPECT_EQ(Apply(), 0);
    EXPECT_EQ(pdev_.settings.autoDataFiles, c.autoDataFiles) << c.size << c.enabled << c.overrideOn;
    EXPECT_EQ(pdev_.settings.halftoneType, c.halftone) << c.size << c.enabled << c.overrideOn;
  }
}

TEST_F(DevmodeMappingTest, OverrideFillsDefaultPathsAndBypassesTheLookUpForDirectSeparation) {
  Override();
  // Separation mode 5 forces the bypass to 1 although the next line stores 0.
  dm_.engineering.separationMode = 5;
  dm_.engineering.lutBypass = 0;
  // Only the low byte of each part is kept, with red lowest: 0x1FF becomes 0xFF, green 0x02 moves
  // up 8 bits and blue 0x03 16 bits, which gives 0x000302FF.
  dm_.engineering.keyRed = 0x1FF;
  dm_.engineering.keyGreen = 0x02;
  dm_.engineering.keyBlue = 0x03;
  std::memset(dm_.engineering.grayPath, 'g', sizeof dm_.engineering.grayPath);  // no NUL: too long, refused
  EXPECT_EQ(Apply(), 0);
  EXPECT_EQ(pdev_.settings.lutBypass, 1);
  EXPECT_EQ(pdev_.settings.keyColorRgb, 0x000302FFu);
  EXPECT_EQ(std::string(pdev_.settings.grayPath), platform::kRefusedPath);
  // The mapping leaves an unnamed path empty; this separate step fills in the default table and
  // calibration files, so it has to run after Apply().
  SetColorTablePaths(pdev_.settings);
  EXPECT_EQ(std::string(pdev_.settings.lutPath), std::string(PX_BIN_FOLDER) + "K315WCMYK_100.vll");
  EXPECT_EQ(std::string(pdev_.settings.calibrationPath), std::string(PX_BIN_FOLDER) + "K315C_SP.vlc");
  EXPECT_EQ(std::string(pdev_.settings.improvePath), "") << "no default contrast file";
}

// The files the settings name are drive paths of the system root: any
// other form reaches the engine as a path it cannot open, never as a place
// outside the root.
TEST_F(DevmodeMappingTest, FilesTheSettingsNameStayInTheRoot) {
  const std::string longest = "C:\\" + std::string(256, 'l');  // 259 characters
  struct Case {
    std::string path;
    std::string handedOn;
  } cases[] = {
      {"C:\\Data\\K315WCMYK_100.vll", "C:\\Data\\K315WCMYK_100.vll"},
      {"\\Data\\K315WCMYK_100.vll", "\\Data\\K315WCMYK_100.vll"},
      {"C:\\..\\..\\K315WCMYK_100.vll", "C:\\..\\..\\K315WCMYK_100.vll"},  // C:\ at most
      {"/tmp/K315WCMYK_100.vll", std::string(platform::kRefusedPath)},
      {"K315WCMYK_100.vll", std::string(platform::kRefusedPath)},
      {"..\\..\\K315WCMYK_100.vll", std::string(platform::kRefusedPath)},
      {"\\\\server\\share\\K315WCMYK_100.vll", std::string(platform::kRefusedPath)},
      {"C:\\Data\\CON", std::string(platform::kRefusedPath)},
      {"", ""},  // none named: the engine's own
      {longest, longest},
      {longest + "ll", std::string(platform::kRefusedPath)},  // 261 characters: the field holds no NUL
  };
  Override();
  for (const Case& c : cases) {
    for (char* field : {dm_.engineering.lutPath, dm_.engineering.improvePath, dm_.engineering.grayPath,
                        dm_.engineering.calibrationPath, dm_.engineering.layerMaskPath}) {
      // copy() adds no NUL, so without this clearing the tail of a longer earlier path would stay
      // behind a shorter one. The one size used for all five fields requires them to be equally
      // long.
      std::memset(field, 0, sizeof dm_.engineering.lutPath);
      c.path.copy(field, sizeof dm_.engineering.lutPath);
    }
    pdev_.settings = DeviceDefaultSettings();
    EXPECT_EQ(Apply(), 0);
    for (const char* field : {pdev_.settings.lutPath, pdev_.settings.improvePath, pdev_.settings.grayPath,
                              pdev_.settings.calibrationPath, pdev_.settings.layerMaskPath})
      EXPECT_EQ(std::string(field), c.handedOn) << c.path;
  }
}

TEST_F(DevmodeMappingTest, PlatenAndCommentOfTheJob) {
  pdev_.platenId = 201;
  const std::u16string comment = u"a comment of twenty chars";
  std::memset(dm_.jobComment, 0, sizeof dm_.jobComment);
  // Copies 17 UTF-16 units, 34 bytes, which end at "twen"; the zeros set before terminate the
  // text.
  std::memcpy(dm_.jobComment, comment.data(), 17 * sizeof(char16_t));
  EXPECT_EQ(Apply(), 0);
  EXPECT_STREQ(pdev_.job.platenName, "Youth 10x12");
  EXPECT_EQ(pdev_.job.platenWidth, 1000);
  EXPECT_EQ(pdev_.job.platenOffsetY, 200);
  EXPECT_STREQ(pdev_.job.jobComment, "a comment of twen");

  platform::OverrideModuleFolder("K315Uni.dll", root().string());  // no platen table there
  // The same call that just succeeded now fails, as the test's root folder has no platen table.
  // The error reporter shows -5 as missing driver files.
  EXPECT_EQ(Apply(), -5);
}

TEST(ResolutionCallbacks, NameTheIndexPairs) {
  // Indexed by id - 100, so callback 105 gives the pair 3, 0.
  const std::int32_t expected[][2] = {{0, 0}, {0, 1}, {2, 2}, {1, 1}, {0, 2}, {3, 0}, {3, 2}, {3, 1}};
  for (std::uint32_t id = 100; id <= 107; ++id) {
    // Starting at -1 keeps an output that was never written from passing as index 0.
    std::int32_t x = -1, y = -1;
    ASSERT_TRUE(ResolutionOfCallback(id, x, y));
    EXPECT_EQ(x, expected[id - 100][0]);
    EXPECT_EQ(y, expected[id - 100][1]);
  }
  std::int32_t x = 0, y = 0;
  // 99 and 108 lie just outside the range on either side.
  EXPECT_FALSE(ResolutionOfCallback(99, x, y));
  EXPECT_FALSE(ResolutionOfCallback(108, x, y));
}

}  // namespace
}  // namespace render
