// Calibration curves and the session's white curve.
#include <gtest/gtest.h>

#include <string>

#include "calibration_table.h"
#include "data_file_bytes.h"
#include "platform/files.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

using Curve = std::array<std::uint16_t, 256>;

class CalibrationTest : public platform::testing::PlatformTest {
 protected:
  // A file with the ink curves C, M, Y, K and, for type 10, five white curves.
  std::string Write(int type, const std::array<Curve, 4>& inks, const std::array<Curve, 5>& whites = {}) {
    std::vector<std::uint8_t> bytes = testing::DataFileHeaderBytes("Ostrel Calibration File", type, 16);
    for (const Curve& c : inks) testing::AppendCurve(bytes, c);
    if (type == 10)
      for (const Curve& c : whites) testing::AppendCurve(bytes, c);
    const std::string path = (root() / ("c" + std::to_string(counter_++) + ".vlc")).string();
    EXPECT_TRUE(platform::WriteWholeFile(path, bytes));
    return path;
  }
  int counter_ = 0;
};

Curve Ramp(int scale, int offset = 0) {
  return testing::MakeCurve([&](int k) { return std::min(65535, k * scale + offset); });
}

TEST_F(CalibrationTest, InkCurvesAreExpandedByPlane) {
  // File order C, M, Y, K; distinct offsets tell the planes apart.
  const std::string path = Write(6, {Ramp(200, 1), Ramp(200, 2), Ramp(200, 3), Ramp(200, 4)});
  std::int32_t error = 1;
  auto table = CreateCalibrationTable(path, std::nullopt, &error);
  ASSERT_TRUE(table);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(table->curve[kPlaneC][0], 1);
  EXPECT_EQ(table->curve[kPlaneM][0], 2);
  EXPECT_EQ(table->curve[kPlaneY][0], 3);
  EXPECT_EQ(table->curve[kPlaneK][0], 4);
  const std::uint16_t v255 = 255 * 200 + 4, v254 = 254 * 200 + 4;
  EXPECT_EQ(table->curve[kPlaneK][4080], v255);
  EXPECT_EQ(table->curve[kPlaneK][4079], (15 * v255 + v254) / 16);
  EXPECT_EQ(table->curve[kPlaneK][16 * 10 + 4], (4 * (11 * 200 + 4) + 12 * (10 * 200 + 4)) / 16);
  EXPECT_FALSE(table->hasWhite);

  // A line: every value through its curve; values beyond 4080 (a damaged
  // table's output) take the last entry.
  std::vector<std::uint16_t> k = {0, 4080, 65535, 9}, y = {0, 0, 0, 0}, c = {0, 0, 0, 0}, m = {0, 0, 0, 0};
  InkPlanes planes{{k.data(), y.data(), c.data(), m.data(), nullptr}, 4};
  ASSERT_EQ(CalibrateLine4(table.get(), planes, 2, 1), 0);
  EXPECT_EQ(k, (std::vector<std::uint16_t>{0, v255, v255, 9})) << "pixels 1 and 2 only";
  EXPECT_EQ(y[1], 3);
  EXPECT_EQ(CalibrateLine4(nullptr, planes, 1, 0), kCalibrationBadStageLine);
  EXPECT_EQ(CalibrateLine4(nullptr, planes, 1, 0, kCalibrationBadLine4), kCalibrationBadLine4);
  EXPECT_EQ(CalibrateLine5(table.get(), planes, 1, 0), kCalibrationBadLine5) << "no white curve";
  EXPECT_EQ(GetWhiteCurve(table.get()), nullptr);
}

TEST_F(CalibrationTest, WhiteNeedsATypeTenFileAndOnlyWhiteDoes) {
  std::int32_t error = 0;
  const std::string six = Write(6, {});
  const std::string ten = Write(10, {});
  EXPECT_FALSE(CreateCalibrationTable(six, CalibrationWhite{400, 0, false}, &error));
  EXPECT_EQ(error, kCalibrationBadHeader);
  EXPECT_FALSE(CreateCalibrationTable(ten, std::nullopt, &error));
  EXPECT_EQ(error, kCalibrationBadHeader);
  EXPECT_FALSE(CreateCalibrationTable((root() / "none.vlc").string(), std::nullopt, &error));
  EXPECT_EQ(error, kCalibrationNotOpened);
}

TEST_F(CalibrationTest, WhiteCurvesMixByLevel) {
  const std::array<Curve, 5> w = {Ramp(10), Ramp(20), Ramp(30), Ramp(40), Ramp(50)};
  EXPECT_EQ(MixWhiteCurves(w, 20), w[2]);
  EXPECT_EQ(MixWhiteCurves(w, 0), w[0]);
  EXPECT_EQ(MixWhiteCurves(w, 40), w[4]);
  EXPECT_EQ(MixWhiteCurves(w, 41), w[0]) << "above 40: the first curve";
  const Curve mid = MixWhiteCurves(w, 15);
  const Curve quarter = MixWhiteCurves(w, 33);
  for (int k : {1, 100, 255}) {
    EXPECT_EQ(mid[static_cast<std::size_t>(k)], (5 * w[2][static_cast<std::size_t>(k)] + 5 * w[1][static_cast<std::size_t>(k)]) / 10);
    EXPECT_EQ(quarter[static_cast<std::size_t>(k)], (3 * w[4][static_cast<std::size_t>(k)] + 7 * w[3][static_cast<std::size_t>(k)]) / 10);
  }
}

TEST_F(CalibrationTest, WhiteCurveFloorAndNormalisation) {
  const Curve rising = Ramp(256);  // 0..65280
  const std::array<Curve, 5> whites = {rising, rising, rising, rising, rising};
  const std::string path = Write(10, {Ramp(1), Ramp(1), Ramp(1), Ramp(1)}, whites);
  std::int32_t error = 0;

  // Amount 200 with the floor: half ink at least, and the top at 32640.
  auto floored = CreateCalibrationTable(path, CalibrationWhite{200, 0, false}, &error);
  ASSERT_TRUE(floored);
  const CalibrationCurve& w = *GetWhiteCurve(floored.get());
  for (std::size_t i = 4064; i <= 4080; ++i) EXPECT_EQ(w[i], 32640);
  for (std::size_t i = 0; i < 4064; ++i) ASSERT_EQ(w[i], 32640) << i << ": every entry floored, then normalised to the top";

  // Amount 400 without the floor: scaled so that 4064 reaches full ink.
  auto plain = CreateCalibrationTable(path, CalibrationWhite{400, 0, true}, &error);
  const CalibrationCurve& p = *GetWhiteCurve(plain.get());
  const std::uint64_t r = 254 * 256;  // entry 4064 before normalising
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[16 * 100], 100 * 256 * 65280 / r);
  EXPECT_EQ(p[4064], 65280);
  EXPECT_EQ(p[4080], 65280);

  // Amount 300: the target is 48960.
  auto three = CreateCalibrationTable(path, CalibrationWhite{300, 0, true}, &error);
  EXPECT_EQ((*GetWhiteCurve(three.get()))[4080], 48960);

  // A white curve whose entry 4064 is 0 is not normalised.
  const Curve lateRise = testing::MakeCurve([](int k) { return k == 255 ? 60000 : 0; });
  const std::string late = Write(10, {}, {lateRise, lateRise, lateRise, lateRise, lateRise});
  auto unnormalised = CreateCalibrationTable(late, CalibrationWhite{400, 0, true}, &error);
  const CalibrationCurve& u = *GetWhiteCurve(unnormalised.get());
  EXPECT_EQ(u[4064], 0);
  EXPECT_EQ(u[4080], 60000);
  EXPECT_EQ(u[4072], 8 * 60000 / 16);

  // The fifth plane goes through the white curve.
  std::vector<std::uint16_t> k = {0}, y = {0}, c = {0}, m = {0}, wp = {4080};
  InkPlanes planes{{k.data(), y.data(), c.data(), m.data(), wp.data()}, 5};
  ASSERT_EQ(CalibrateLine5(plain.get(), planes, 1, 0), 0);
  EXPECT_EQ(wp[0], 65280);
}

}  // namespace
}  // namespace engine
