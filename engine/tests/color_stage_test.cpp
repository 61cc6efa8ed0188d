// The ink front and colour stage over the default data set.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "auto_setting.h"
#include "color_stage.h"
#include "colour_session_settings.h"
#include "engine_codes/custom_codes.h"
#include "ink_front.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

// The tests open a session, which is a colour stage, an ink front and one plane row built from the
// same settings, and push rows of pixels through ApplyInkFront. The front looks the inks up, and
// the stage passed along with the call finishes the row. Some tests check the finished planes: ink
// limit, calibration, cleared margins and independence from old contents. Others build stages or
// fronts from altered settings, or pass bad handles and rows, and check that the request is met or
// refused with its error code.
constexpr int kWidth = 40;
constexpr int kStart = 8;
constexpr int kRowLength = kWidth + 2 * kStart;

class ColorStageTest : public platform::testing::PlatformTest {
 protected:
  ColorStageTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }

  // The tests pass the result through Applied before they build anything from it; changes meant to
  // survive are made after that.
  static ImgProcessSettings Settings(bool white, int whiteInkMode = 2, int printMode = 0, int volume = 0) {
    return ColourSessionSettings(white, whiteInkMode, printMode, volume);
  }
  static ImgProcessSettings Applied(ImgProcessSettings s) {
    EXPECT_EQ(ApplyAutoSetting(&s), 0);
    return s;
  }

  // The stage and the front belong together: both come from the same settings, and the row has the
  // plane count those settings need.
  struct Session {
    std::unique_ptr<ColorStage> stage;
    std::unique_ptr<InkFront> front;
    std::unique_ptr<PlaneBuffer> rows;
  };
  // EXPECT is used because ASSERT cannot return from a function with a result. A failed part
  // therefore comes back as a null pointer, with the failure already recorded.
  static Session Open(const ImgProcessSettings& s) {
    Session session;
    std::int32_t error = 0;
    session.stage = CreateColorStage(s, LayersOf(s), kWidth, kStart, &error);
    EXPECT_EQ(error, 0);
    session.front = CreateInkFront(s, s.white.whiteOn != 0, &error);
    EXPECT_EQ(error, 0);
    session.rows = CreatePlaneBuffer(1, kRowLength, s.white.whiteOn ? 5 : 4, true);
    return session;
  }
  // The same seed gives the same row on any platform, so a failing pixel can be reproduced.
  static std::vector<std::uint8_t> RandomRow(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgb(kWidth * 3);
    for (auto& v : rgb) v = static_cast<std::uint8_t>(random());
    return rgb;
  }
};

TEST_F(ColorStageTest, DefaultDataSetServesEverySessionKind) {
  struct Case {
    bool white;
    int whiteInkMode, printMode, volume;
  };
  // Three white sessions differ in ink mode; the four colour sessions vary print mode and volume,
  // where a different choice of data files could fail.
  const Case cases[] = {{true, 1, 0, 0}, {true, 2, 0, 0}, {true, 3, 0, 0}, {false, 0, 0, 0},
                        {false, 0, 0, 5}, {false, 0, 1, 0}, {false, 0, 2, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "white " << c.white << " mode " << c.whiteInkMode << " print "
                                      << c.printMode << " volume " << c.volume);
    const ImgProcessSettings s = Applied(Settings(c.white, c.whiteInkMode, c.printMode, c.volume));
    Session session = Open(s);
    // Must stop the test here, since the next lines dereference both pointers.
    ASSERT_TRUE(session.stage && session.front);
    EXPECT_EQ(session.front->lut->kind, c.white ? 3 : 2);
    const std::vector<std::uint8_t> rgb = RandomRow(1);
    EXPECT_EQ(
        ApplyInkFront(session.front.get(), rgb.data(), kWidth, session.rows->row(0), kStart, 0, session.stage.get()),
        0);
  }
}

TEST_F(ColorStageTest, ColourRowsKeepTheInkLimitAndTheirMargins) {
  const ImgProcessSettings s = Applied(Settings(false));
  // The bound below is worked out for 180 percent, so the test stops if the data set brings
  // another limit.
  ASSERT_EQ(s.inkLimitPercent, 180);
  Session session = Open(s);
  std::vector<std::uint8_t> rgb = RandomRow(2);
  // The literal contains zero bytes, so the length is given explicitly. Pixel 0 becomes white and
  // pixel 1 black.
  std::memcpy(rgb.data(), "\xff\xff\xff\x00\x00\x00", 6);  // white paper, then black
  PlaneRow& row = session.rows->row(0);
  // Old values in the whole row, margins included, so zeros found later were written by the call.
  for (int p = 0; p < 4; ++p) std::fill_n(row.widePlane(p), kRowLength, std::uint16_t{999});
  ASSERT_EQ(ApplyInkFront(session.front.get(), rgb.data(), kWidth, row, kStart, 0, session.stage.get()), 0);
  for (int x = 0; x < kRowLength; ++x) {
    const int total = row.widePlane(0)[x] + row.widePlane(1)[x] + row.widePlane(2)[x] + row.widePlane(3)[x];
    // The limit is on the sum of the four inks: 180 x 65280 / 100 = 117504, well below four full
    // planes of 261120.
    ASSERT_LE(total, 180 * 65280 / 100) << "pixel " << x;
    // Pixels occupy positions 8 to 47; positions 0 to 7 and 48 to 55 are margin.
    if (x < kStart || x >= kStart + kWidth) {
      ASSERT_EQ(total, 0) << "margin " << x;
    }
  }
  for (int p = 0; p < 4; ++p) EXPECT_EQ(row.widePlane(p)[kStart], 0) << "white paper takes no ink";
  EXPECT_GT(row.widePlane(kPlaneK)[kStart + 1], 60000) << "black is printed with black ink";
}

// A window row is reused row after row: what it held before never shows,
// white-only pixels (254, 254, 254) included, which write white alone.
TEST_F(ColorStageTest, RowsDoNotDependOnWhatTheRowHeldBefore) {
  for (const bool white : {true, false}) {
    SCOPED_TRACE(white ? "white" : "colour");
    const ImgProcessSettings s = Applied(Settings(white, 2));
    Session session = Open(s);
    auto clean = CreatePlaneBuffer(1, kRowLength, white ? 5 : 4, true);
    std::vector<std::uint8_t> rgb = RandomRow(5);
    // Pixels 0, 3, 6 and so on up to 39 become 254 grey, mixed in between random colours.
    for (int x = 0; x < kWidth; x += 3) std::fill_n(rgb.begin() + x * 3, 3, 254);
    PlaneRow& used = session.rows->row(0);
    for (int p = 0; p < used.planeCount(); ++p) std::fill_n(used.widePlane(p), kRowLength, std::uint16_t{999});
    ASSERT_EQ(ApplyInkFront(session.front.get(), rgb.data(), kWidth, used, kStart, 0, session.stage.get()), 0);
    // The same front, stage, pixels and row number as the call before, so a difference can come
    // just from what the row held.
    ASSERT_EQ(ApplyInkFront(session.front.get(), rgb.data(), kWidth, clean->row(0), kStart, 0, session.stage.get()), 0);
    for (int p = 0; p < used.planeCount(); ++p)
      for (int x = 0; x < kRowLength; ++x) ASSERT_EQ(used.widePlane(p)[x], clean->row(0).widePlane(p)[x]) << p << " " << x;
    if (white) {
      // Pixel 0 is 254 grey and has no black ink, so K must be the calibration of 0, not of the
      // 999 left in the row.
      EXPECT_EQ(used.widePlane(kPlaneK)[kStart], session.stage->calibration->curve[kPlaneK][0]);
    }
  }
}

TEST_F(ColorStageTest, WhiteRowsCalibrateAllFivePlanes) {
  const ImgProcessSettings s = Applied(Settings(true, 2));
  Session session = Open(s);
  // A reference into the stage's calibration, valid while the session lives.
  const CalibrationCurve& whiteCurve = *GetWhiteCurve(session.stage->calibration.get());
  std::vector<std::uint8_t> rgb(kWidth * 3, 254);  // white ink alone
  rgb[3] = 0, rgb[4] = 0, rgb[5] = 0;              // black: no under-base
  PlaneRow& row = session.rows->row(0);
  ASSERT_EQ(ApplyInkFront(session.front.get(), rgb.data(), kWidth, row, kStart, 0, session.stage.get()), 0);
  const int white = kStart, black = kStart + 1;
  // Calibration runs on empty inks too, so the expected value is the start of the plane's curve,
  // which need not be 0.
  for (int p = 0; p < 4; ++p) EXPECT_EQ(row.widePlane(p)[white], session.stage->calibration->curve[static_cast<std::size_t>(p)][0]);
  // The value W had before calibration is the index into the curve: 4080 for the 254 grey, 0 for
  // black.
  EXPECT_EQ(row.widePlane(kPlaneW)[white], whiteCurve[4080]);
  EXPECT_EQ(row.widePlane(kPlaneW)[black], whiteCurve[0]);
  EXPECT_GE(row.widePlane(kPlaneW)[black], kHalfInk) << "the white curve's floor of half ink";
  // The curve turns even 0 into half ink or more, so calibrating beyond the pixels would print
  // white in the margins.
  EXPECT_EQ(row.widePlane(kPlaneW)[0], 0) << "margins stay clear";

  // A row without pixels leaves every plane clear.
  ASSERT_EQ(ApplyInkFront(session.front.get(), nullptr, kWidth, row, kStart, 1, session.stage.get()), 0);
  // The row still held the previous result. Plain zeros show that a blank row is cleared and not
  // calibrated, since the white curve would lift W to its floor.
  for (int p = 0; p < 5; ++p)
    for (int x = 0; x < kRowLength; ++x) ASSERT_EQ(row.widePlane(p)[x], 0);
}

// Settings that ask for a part are never ignored: the part is built into its
// slot, or the stage fails.
TEST_F(ColorStageTest, PartsAreBuiltOrRefusedNeverSkipped) {
  struct Case {
    const char* what;
    // The lambdas capture nothing and so convert to plain function pointers; together with the
    // pointer to member, one loop can serve all four parts.
    void (*set)(ImgProcessSettings&);
    ColorRowStep ColorStage::*slot;
  };
  const Case cases[] = {
      {"key colour", [](ImgProcessSettings& s) { s.keyColorOn = 1; }, &ColorStage::keyColor},
      {"white adjustment", [](ImgProcessSettings& s) { s.white.highlightLevel = 400; }, &ColorStage::whiteAdjust},
      {"layer mask", [](ImgProcessSettings& s) { std::strcpy(s.layerMaskPath, "C:\\mask.vlk"); }, &ColorStage::layerMask},
      {"transparency", [](ImgProcessSettings& s) { s.sideFileMode = 2; }, &ColorStage::transparency},
  };
  for (const Case& c : cases) {
    ImgProcessSettings s = Applied(Settings(true, 2));
    // Applied after the automatic settings, so that these cannot undo the request.
    c.set(s);
    std::int32_t error = 0;
    auto stage = CreateColorStage(s, LayersOf(s), kWidth, kStart, &error);
    // Both outcomes are accepted, as a part may need a file: a stage that exists must have the
    // slot filled, and a missing stage must report a negative code. A stage with an empty slot
    // fails the test.
    if (stage) {
      EXPECT_TRUE(stage.get()->*c.slot) << c.what;
    } else {
      EXPECT_LT(error, 0) << c.what;
    }
  }
  // With white off only transparency can be asked for.
  ImgProcessSettings off = Applied(Settings(false));
  // Three requests that need white ink, while sideFileMode is left alone because transparency also
  // works without white. The stage must open and leave their slots empty.
  off.keyColorOn = 1;
  off.white.highlightLevel = 400;
  std::strcpy(off.layerMaskPath, "C:\\mask.vlk");
  std::int32_t error = 0;
  auto stage = CreateColorStage(off, LayersOf(off), kWidth, kStart, &error);
  ASSERT_TRUE(stage) << error;
  EXPECT_FALSE(stage->keyColor || stage->whiteAdjust || stage->layerMask || stage->keyColorLine);
}

TEST_F(ColorStageTest, TableRebuildsAreAppliedOrRefused) {
  const ImgProcessSettings plain = Applied(Settings(false));
  std::int32_t error = 0;
  auto reference = CreateInkFront(plain, plain.white.whiteOn != 0, &error);
  ASSERT_TRUE(reference);
  // One level is raised at a time, from a fresh copy of the plain settings, so a changed grid
  // belongs to that level.
  for (auto level : {&ImgProcessSettings::improveLevel, &ImgProcessSettings::chromaLevel}) {
    ImgProcessSettings s = plain;
    s.*level = 40;
    auto front = CreateInkFront(s, s.white.whiteOn != 0, &error);
    if (front) {
      EXPECT_NE(front->lut->grid16, reference->lut->grid16) << "a rebuilt table differs";
    } else {
      EXPECT_LT(error, 0);
    }
  }
  // Level 0 does not open the Improve file at all.
  ImgProcessSettings s = plain;
  std::strcpy(s.improvePath, "C:\\missing.vlia");
  EXPECT_TRUE(CreateInkFront(s, s.white.whiteOn != 0, &error));
  // The improve path is still the missing one, yet the error names the look-up table, which is
  // needed at any level.
  std::strcpy(s.lutPath, "C:\\missing.vll");
  EXPECT_FALSE(CreateInkFront(s, s.white.whiteOn != 0, &error));
  EXPECT_EQ(error, kLutNotOpened);
}

TEST_F(ColorStageTest, FailuresOfTheStagesOwnParts) {
  ImgProcessSettings s = Applied(Settings(false));
  std::int32_t error = 0;
  // One past 400, the highest limit the other colour stage tests use.
  s.inkLimitPercent = 401;
  EXPECT_FALSE(CreateColorStage(s, LayersOf(s), kWidth, kStart, &error));
  EXPECT_EQ(error, kInkLimitBadParameter);
  // Fresh settings restore the limit, leaving the calibration path as the sole cause of failure.
  s = Applied(Settings(false));
  std::strcpy(s.calibrationPath, "C:\\missing.vlc");
  EXPECT_FALSE(CreateColorStage(s, LayersOf(s), kWidth, kStart, &error));
  EXPECT_EQ(error, kCalibrationNotOpened);
  ImgProcessSettings white = Applied(Settings(true));
  // The file opens but does not suit a white session, hence the header code instead of the
  // not-opened one. The path is copied before the temporary settings are destroyed.
  std::strcpy(white.calibrationPath, Applied(Settings(false)).calibrationPath);  // a type-6 file
  EXPECT_FALSE(CreateColorStage(white, LayersOf(white), kWidth, kStart, &error));
  EXPECT_EQ(error, kCalibrationBadHeader);
}

TEST_F(ColorStageTest, BadHandlesAndRows) {
  Session session = Open(Applied(Settings(false)));
  const std::vector<std::uint8_t> rgb = RandomRow(3);
  PlaneRow& row = session.rows->row(0);
  // A null stage is refused here, whereas a null row would be legal and mean a row without pixels.
  EXPECT_EQ(SetKeyColorLine(nullptr, rgb.data()), kColourStageBadKeyLine);
  EXPECT_EQ(SetKeyColorLine(session.stage.get(), rgb.data()), 0);
  EXPECT_EQ(ConvertLineInk(nullptr, rgb.data(), kWidth, row, kStart, 0), kColourStageBadRow);
  EXPECT_EQ(ConvertLineWhite(session.stage.get(), rgb.data(), kWidth, row, kStart, 0), kColourStageBadRow)
      << "a four-plane row cannot take white";
  EXPECT_EQ(ApplyInkFront(nullptr, rgb.data(), kWidth, row, kStart, 0, session.stage.get()), kInkFrontBadRow);
  // Start 17 plus 40 pixels ends at 57, one past the row length of 56; start 16 would just fit.
  EXPECT_EQ(ApplyInkFront(session.front.get(), rgb.data(), kWidth, row, kStart + 9, 0, session.stage.get()),
            kInkFrontBadRow)
      << "pixels past the row's end";
  // The front itself is valid, so the code reported is the stage's and not the front's.
  EXPECT_EQ(ApplyInkFront(session.front.get(), rgb.data(), kWidth, row, kStart, 0, nullptr), kColourStageBadRow);
}

TEST_F(ColorStageTest, DirectSeparationRowsAreRefused) {
  Session off = Open(Applied(Settings(false)));
  Session white = Open(Applied(Settings(true, 2)));
  const std::vector<std::uint8_t> rgb = RandomRow(4);
  PlaneRow& row = off.rows->row(0);
  // Position 3 lies in the left margin, so the check below shows that clearing covers more than
  // the pixel range.
  row.widePlane(0)[3] = 7;
  EXPECT_EQ(ConvertLineDirect(off.stage.get(), nullptr, kWidth, row, kStart, 0), 0) << "a blank row passes";
  EXPECT_EQ(row.widePlane(0)[3], 0) << "and is cleared";
  // With pixels the refusal depends on the session: the separation code with white off, the
  // look-up table code with white on. The white session brings its own five-plane row, so the
  // plane count is not what is refused.
  EXPECT_EQ(ConvertLineDirect(off.stage.get(), rgb.data(), kWidth, row, kStart, 0), kSeparationBadLine);
  EXPECT_EQ(ConvertLineDirect(white.stage.get(), rgb.data(), kWidth, white.rows->row(0), kStart, 0), kLutBadRgbLine);
  EXPECT_EQ(ConvertLineDirect(nullptr, rgb.data(), kWidth, row, kStart, 0), kColourStageBadDirect);
}

}  // namespace
}  // namespace engine
