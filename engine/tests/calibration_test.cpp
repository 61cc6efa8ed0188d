// Calibration curves and the session's white curve.
#include <gtest/gtest.h>

#include <string>

#include "calibration_table.h"
#include "data_file_bytes.h"
#include "platform/files/files.h"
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
  // K's file entries are 200 k + 4: entry 255 is 51004, entry 254 50804.
  // Between entries the table steps in sixteenths: 4079 is 15/16 of the way
  // to 255, (15 x 51004 + 50804) / 16 = 815864 / 16 = 50991; 164 is 4/16
  // from 10 (2004) to 11 (2204), (4 x 2204 + 12 x 2004) / 16 = 2054.
  const std::uint16_t v255 = 51004;
  EXPECT_EQ(table->curve[kPlaneK][4080], v255);
  EXPECT_EQ(table->curve[kPlaneK][4079], 50991);
  EXPECT_EQ(table->curve[kPlaneK][164], 2054);
  EXPECT_FALSE(table->hasWhite);
  // The ink curves are their entries' expansions: each has its knots, so
  // that the vector kernel works it out.
  for (std::size_t p = 0; p < 4; ++p) EXPECT_TRUE(table->knots[p]) << "plane " << p;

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
  // Level 15 lies halfway between the curves of 10 (20 k) and 20 (30 k):
  // 25 k. Level 33 lies 3/10 of the way from 30 (40 k) to 40 (50 k): 43 k.
  EXPECT_EQ(MixWhiteCurves(w, 15), Ramp(25));
  EXPECT_EQ(MixWhiteCurves(w, 33), Ramp(43));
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
  // Entry 4064 (file entry 254) is 65024 before normalising; entry 1600
  // (file entry 100) is 25600 and becomes 25600 x 65280 / 65024 = 25700.
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1600], 25700);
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
  EXPECT_EQ(u[4072], 30000) << "halfway from 0 to 60000";

  // The fifth plane goes through the white curve.
  std::vector<std::uint16_t> k = {0}, y = {0}, c = {0}, m = {0}, wp = {4080};
  InkPlanes planes{{k.data(), y.data(), c.data(), m.data(), wp.data()}, 5};
  ASSERT_EQ(CalibrateLine5(plain.get(), planes, 1, 0), 0);
  EXPECT_EQ(wp[0], 65280);
}

// The white curve is its mixed knots through a few steps, which the vector
// kernel works out, for amounts that are a power-of-two fraction of 400,
// with and without the floor, normalised or not; any value of a plane comes
// out of the kernel as through the curve itself.
TEST_F(CalibrationTest, WhiteCurvesHaveKnotsForTheVectorKernel) {
  const Curve gamma = testing::MakeCurve([](int k) { return k * k; });
  const Curve steep = testing::MakeCurve([](int k) { return std::min(65535, k * 300 + 7); });
  const Curve lateRise = testing::MakeCurve([](int k) { return k == 255 ? 60000 : 0; });
  std::vector<std::uint16_t> every(65536);
  for (std::size_t v = 0; v < every.size(); ++v) every[v] = static_cast<std::uint16_t>(v);
  struct Case {
    Curve white;
    std::int32_t amount, level;
    bool belowHalfInk, knots;
  };
  for (const Case& c : {Case{gamma, 400, 0, true, true}, Case{gamma, 300, 17, false, true},
                        Case{steep, 200, 40, true, true}, Case{steep, 500, 5, true, true},
                        Case{lateRise, 400, 0, true, true}, Case{gamma, 333, 0, true, false}}) {
    const std::array<Curve, 5> whites = {c.white, steep, gamma, c.white, steep};
    const std::string path = Write(10, {Ramp(1), Ramp(1), Ramp(1), Ramp(1)}, whites);
    std::int32_t error = 0;
    auto table = CreateCalibrationTable(path, CalibrationWhite{c.amount, c.level, c.belowHalfInk}, &error);
    ASSERT_TRUE(table);
    const auto where = ::testing::Message() << "amount " << c.amount << ", level " << c.level;
    EXPECT_EQ(table->knots[kPlaneW].has_value(), c.knots) << where;
    auto expected = every, actual = every;
    const std::uint16_t* curve = table->curve[kPlaneW].data();
    CalibratePlaneReference(curve, expected.data(), static_cast<std::int32_t>(expected.size()));
    const auto& knots = table->knots[kPlaneW];
    CalibratePlaneVector(curve, knots ? &*knots : nullptr, actual.data(), static_cast<std::int32_t>(actual.size()));
    EXPECT_EQ(actual, expected) << where;
  }
}

}  // namespace
}  // namespace engine
