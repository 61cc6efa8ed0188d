// The custom colour conversion through its exported entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "color_lut.h"
#include "data_file_bytes.h"
#include "engine_codes/colour_codes.h"
#include "engine_codes/custom_codes.h"
#include "k315imgprcs2.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Out = std::vector<std::uint16_t>;

void SetPath(char (&field)[260], const std::string& path) {
  std::memset(field, 0, sizeof field);
  path.copy(field, sizeof field - 1);
}

// A type-1 table whose entries are four times the grid colour.
Bytes IdentityLut(std::int32_t depth) {
  Bytes out = testing::DataFileHeaderBytes("Ostrel LUT File", 1, depth);
  auto coordinate = [](int k) { return k == 16 ? 255 : 16 * k; };
  for (int r = 0; r < 17; ++r)
    for (int g = 0; g < 17; ++g)
      for (int b = 0; b < 17; ++b)
        for (const int v : {coordinate(r), coordinate(g), coordinate(b)}) {
          if (depth == 8) {
            out.push_back(static_cast<std::uint8_t>(v));
          } else {
            testing::AppendLe16(out, static_cast<std::uint16_t>(4 * v));
          }
        }
  return out;
}

class CustomConversionTest : public platform::testing::PlatformTest {
 protected:
  CustomConversionTest() { platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_DATA_SET_FOLDER); }
  ~CustomConversionTest() override { platform::ClearModuleOverrides(); }

  std::string file(const char* name, const Bytes& bytes) {
    const std::string path = (root() / name).string();
    EXPECT_TRUE(platform::WriteWholeFile(path, bytes));
    return path;
  }
  static std::string dataFile(const char* name) { return std::string(PX_DATA_SET_FOLDER) + name; }

  // Opens the record; the handle, or -1 with the code in error_.
  intptr_t open(const CustomImgPrcsParam& param) {
    error_ = 1;
    const intptr_t handle = OpenVLCustomImgPrcs(&param, &error_);
    if (handle != -1) {
      EXPECT_EQ(error_, 0);
      handles_.push_back(handle);
    }
    return handle;
  }
  void TearDown() override {
    for (intptr_t h : handles_) EXPECT_EQ(CloseVLCustomImgPrcs(h), 0);
  }

  // Converts pixels given as bytes; out holds `outValues` 16-bit values.
  Out convert(intptr_t handle, std::int32_t count, const Bytes& data, std::size_t outValues,
              std::int32_t expected = 0) {
    Out out(outValues, 0xBEEF);
    EXPECT_EQ(VLCustomImgPrcs(handle, count, data.data(), reinterpret_cast<std::int16_t*>(out.data())), expected);
    return out;
  }

  std::int32_t error_ = 0;
  std::vector<intptr_t> handles_;
};

TEST_F(CustomConversionTest, TableAloneGivesRgbTimesSixtyFour) {
  CustomImgPrcsParam param{};
  SetPath(param.lutPath, file("rgb.vll", IdentityLut(10)));
  const intptr_t handle = open(param);
  ASSERT_NE(handle, -1);
  // Grid colours go through unchanged: 255 -> 1020 -> 65280, 128 -> 512 -> 32768.
  EXPECT_EQ(convert(handle, 2, {255, 0, 128, 16, 32, 240}, 6),
            (Out{65280, 0, 32768, 64 * 64, 128 * 64, 960 * 64}));
}

TEST_F(CustomConversionTest, ImproveAndChromaStepsRebuildTheTable) {
  const std::string lut = file("rgb.vll", IdentityLut(10));
  const Bytes pixels = {128, 128, 128, 200, 120, 100};
  auto run = [&](const char* improve, std::int32_t improveLevel, const char* chroma, std::int32_t chromaLevel) {
    CustomImgPrcsParam param{};
    SetPath(param.lutPath, lut);
    if (*improve) SetPath(param.improvePath, dataFile(improve));
    param.improveLevel = improveLevel;
    SetPath(param.chromaOn, chroma);
    param.chromaLevel = chromaLevel;
    const intptr_t handle = open(param);
    EXPECT_NE(handle, -1) << error_;
    return convert(handle, 2, pixels, 6);
  };
  const Out plain = run("", 0, "", 0);
  const Out contrast = run("K315N.vlia", 40, "", 0);
  const Out saturated = run("", 0, "on", 40);
  EXPECT_NE(contrast, plain);
  // The saturation step keeps grey and moves the colour.
  EXPECT_EQ(Out(saturated.begin(), saturated.begin() + 3), Out(plain.begin(), plain.begin() + 3));
  EXPECT_NE(Out(saturated.begin() + 3, saturated.end()), Out(plain.begin() + 3, plain.end()));
}

TEST_F(CustomConversionTest, InkLimitAloneTakesFourPlanesOfBytesAtFullScale) {
  CustomImgPrcsParam param{};
  param.inkLimitPercent = 400;
  param.blackFactor = 1.0f;
  const intptr_t handle = open(param);
  ASSERT_NE(handle, -1);
  // Two pixels, planes K, Y, C, M of two bytes each: a byte of 255 is full ink.
  EXPECT_EQ(convert(handle, 2, {255, 0, 128, 1, 0, 64, 255, 2}, 8),
            (Out{65280, 0, 32768, 256, 0, 16384, 65280, 512}));

  param.inkLimitPercent = 100;
  const intptr_t limited = open(param);
  // No black, three full colours: each scaled to a third of the limit.
  const Out out = convert(limited, 1, {0, 255, 255, 255}, 4);
  EXPECT_LE(std::uint32_t{out[0]} + out[1] + out[2] + out[3], 65280u);
  for (int p = 1; p < 4; ++p) EXPECT_NEAR(out[p], 65280 / 3, 2) << p;
}

TEST_F(CustomConversionTest, RawSeparationBuildsNoCalibration) {
  CustomImgPrcsParam param{};
  param.separationOn = 1;
  param.separationMode = 5;
  SetPath(param.calibrationPath, (root() / "no-such-calibration").string());
  const intptr_t handle = open(param);
  ASSERT_NE(handle, -1);
  // Black, white, and red (magenta and yellow full) as they leave the separation.
  EXPECT_EQ(convert(handle, 3, {0, 0, 0, 255, 255, 255, 255, 0, 0}, 12),
            (Out{65280, 0, 0, /*Y*/ 0, 0, 65280, /*C*/ 0, 0, 0, /*M*/ 0, 0, 65280}));
}

TEST_F(CustomConversionTest, KnownColoursThroughTheDefaultTables) {
  // Grey balance with the default Gray file, the default calibration and an
  // ink limit of 180 %.
  CustomImgPrcsParam param{};
  param.separationOn = 1;
  param.separationMode = 0;
  SetPath(param.grayPath, dataFile("K315CW_100.vlg"));
  SetPath(param.calibrationPath, dataFile("K315C_SP.vlc"));
  param.inkLimitPercent = 180;
  param.blackFactor = 1.0f;
  const intptr_t handle = open(param);
  ASSERT_NE(handle, -1) << error_;
  const Bytes colours = {255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 0, 0, 128, 128, 128};
  const std::size_t n = colours.size() / 3;
  const Out out = convert(handle, static_cast<std::int32_t>(n), colours, 4 * n);
  auto ink = [&](std::size_t pixel, int plane) { return out[plane * n + pixel]; };  // planes K, Y, C, M
  enum { K, Y, C, M };
  for (int p = 0; p < 4; ++p) EXPECT_EQ(ink(0, p), 0) << "white, plane " << p;
  EXPECT_GT(ink(1, K), 40000) << "black";
  for (std::size_t i = 0; i < n; ++i)
    EXPECT_LE(std::uint32_t{ink(i, K)} + ink(i, Y) + ink(i, C) + ink(i, M), 65280u * 18 / 10 + 8) << i;
  EXPECT_GT(ink(2, C), 50000) << "cyan";
  EXPECT_EQ(ink(2, M) + ink(2, Y) + ink(2, K), 0) << "cyan";
  EXPECT_GT(ink(3, M), 50000) << "magenta";
  EXPECT_EQ(ink(3, C) + ink(3, Y) + ink(3, K), 0) << "magenta";
  EXPECT_GT(ink(4, Y), 50000) << "yellow";
  EXPECT_EQ(ink(4, C) + ink(4, M) + ink(4, K), 0) << "yellow";
  EXPECT_GT(ink(5, M), 30000) << "red";
  EXPECT_GT(ink(5, Y), 30000) << "red";
  EXPECT_EQ(ink(5, C), 0) << "red";
  EXPECT_GT(ink(6, K) + ink(6, C), 0) << "grey";
  EXPECT_LT(ink(6, K), ink(1, K)) << "grey lighter than black";
}

TEST_F(CustomConversionTest, DarkColourWithFullCyanAndMagentaKeepsFullCyan) {
  // (0, 0, 16), in 10 bits (0, 0, 64): c = m = 1020 = x (C curve), y = k =
  // 956. For x = 1020, H = (1020 - a / 4)(1020 - k) and I = (1020 - k)^2,
  // so C = min(4080, 4 (1020 - a / 4) + a) with a = gC[n]: 4080 whatever the
  // curve, as 4 (a / 4) <= a. Without calibration the output is x 16.
  for (const std::int32_t mode : {0, 3}) {
    CustomImgPrcsParam param{};
    param.separationOn = 1;
    param.separationMode = mode;
    SetPath(param.grayPath, dataFile("K315CW_100.vlg"));
    const intptr_t handle = open(param);
    ASSERT_NE(handle, -1) << error_;
    EXPECT_EQ(convert(handle, 1, {0, 0, 16}, 4)[2], 65280) << "mode " << mode;
  }
}

TEST_F(CustomConversionTest, ModeThreeConvertsIntoFourPlanesOnly) {
  CustomImgPrcsParam param{};
  param.separationOn = 1;
  param.separationMode = 3;
  SetPath(param.grayPath, dataFile("K315CW_100.vlg"));
  const intptr_t handle = open(param);
  ASSERT_NE(handle, -1) << error_;
  // The separation's white plane has no place in the output: it is dropped.
  const Out out = convert(handle, 1, {10, 20, 30}, 4);
  EXPECT_NE(out[0], 0xBEEF);
}

TEST_F(CustomConversionTest, RecordChecks) {
  const std::string lut = file("rgb.vll", IdentityLut(10));
  struct Case {
    const char* what;
    void (*set)(CustomImgPrcsParam&, const std::string&);
    std::int32_t code;
  };
  const Case cases[] = {
      {"table with calibration, no separation",
       [](CustomImgPrcsParam& p, const std::string& l) {
         SetPath(p.lutPath, l);
         SetPath(p.calibrationPath, "x");
       },
       kCustomLutWithoutSeparation},
      {"Improve file with ink limit, no separation",
       [](CustomImgPrcsParam& p, const std::string&) {
         SetPath(p.improvePath, "x");
         p.inkLimitPercent = 100;
       },
       kCustomLutWithoutSeparation},
      {"improve level 41",
       [](CustomImgPrcsParam& p, const std::string&) {
         SetPath(p.improvePath, "x");
         p.improveLevel = 41;
       },
       kCustomBadImproveLevel},
      {"chroma level 41 replaces the improve level's code",
       [](CustomImgPrcsParam& p, const std::string&) {
         SetPath(p.improvePath, "x");
         p.improveLevel = 41;
         SetPath(p.chromaOn, "on");
         p.chromaLevel = 41;
       },
       kCustomBadChromaLevel},
      {"table of depth 8", [](CustomImgPrcsParam& p, const std::string&) { SetPath(p.lutPath, "depth8"); },
       kLutDepthDiffers},
  };
  file("depth8", IdentityLut(8));
  for (const Case& c : cases) {
    CustomImgPrcsParam param{};
    c.set(param, lut);
    if (std::string(param.lutPath) == "depth8") SetPath(param.lutPath, (root() / "depth8").string());
    EXPECT_EQ(open(param), -1) << c.what;
    EXPECT_EQ(error_, c.code) << c.what;
  }

  // Levels are checked only for the steps that are on; chroma level 0 is no
  // step at all (its file is not read).
  CustomImgPrcsParam param{};
  SetPath(param.lutPath, lut);
  param.improveLevel = 99;
  SetPath(param.chromaOn, "on");
  param.chromaLevel = 0;
  platform::OverrideModuleFolder("K315ImgPrcs.dll", (root() / "empty").string());
  const intptr_t handle = open(param);
  ASSERT_NE(handle, -1) << error_;
  EXPECT_EQ(convert(handle, 1, {255, 0, 128}, 3), (Out{65280, 0, 32768}));
}

TEST_F(CustomConversionTest, MissingHandles) {
  Out out(4, 0xBEEF);
  const Bytes data = {1, 2, 3, 4};
  for (const intptr_t handle : {intptr_t{0}, intptr_t{-1}}) {
    EXPECT_EQ(VLCustomImgPrcs(handle, 1, data.data(), reinterpret_cast<std::int16_t*>(out.data())), 0);
    EXPECT_EQ(out, Out(4, 0xBEEF));
    EXPECT_EQ(CloseVLCustomImgPrcs(handle), kCustomBadClose);
  }
  std::int32_t error = 0;
  EXPECT_EQ(OpenVLCustomImgPrcs(nullptr, &error), -1);
  EXPECT_LT(error, 0);
}

}  // namespace
}  // namespace engine
