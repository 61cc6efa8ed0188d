// The Improve file's reading and the mix of its curves by level.
#include "improve_table.h"

#include <gtest/gtest.h>

#include "curve_file_fixture.h"
#include "engine_codes/colour_codes.h"
#include "platform/testing/platform_fixture.h"

namespace engine {
namespace {

using testing::CurveFileSpec;
using testing::LinearCurve;

class ImproveTableTest : public platform::testing::PlatformTest {
 protected:
  std::string path_ = (root() / "K315N.vlia").string();

  // Curves for the levels 0..40: entry k of level 10d is k + 100 d, plus a
  // wobble that keeps the mix arithmetic honest.
  static std::vector<Curve256> FileCurves() {
    std::vector<Curve256> curves;
    for (int d = 0; d < 5; ++d) {
      Curve256 c = LinearCurve(4, 100 * d);
      for (std::size_t k = 0; k < c.size(); k += 7) c[k] = static_cast<std::uint16_t>(c[k] + 3 * d + 1);
      curves.push_back(c);
    }
    return curves;
  }
  CurveFileSpec GoodSpec() const { return {"Ostrel Improve File", 7, 10, FileCurves(), 0}; }
};

TEST_F(ImproveTableTest, LevelsMixNeighbouringCurvesTruncating) {
  testing::WriteCurveFile(path_, GoodSpec());
  const std::vector<Curve256> c = FileCurves();
  struct Case {
    std::int32_t level;
    std::size_t lower, upper;
    std::uint32_t upperShare;
  };
  for (const Case& tc : {Case{10, 1, 2, 0}, Case{25, 2, 3, 5}, Case{1, 0, 1, 1}, Case{39, 3, 4, 9}, Case{40, 4, 4, 0},
                         Case{17, 1, 2, 7}}) {
    std::int32_t err = 1;
    auto table = CreateImproveTable(path_, tc.level, err);
    ASSERT_TRUE(table) << tc.level;
    EXPECT_EQ(err, 0);
    const Curve256* curve = GetImproveCurve(table.get(), err);
    ASSERT_NE(curve, nullptr);
    for (std::size_t k = 0; k < 256; ++k) {
      const std::uint32_t want = (tc.upperShare * c[tc.upper][k] + (10 - tc.upperShare) * c[tc.lower][k]) / 10;
      ASSERT_EQ((*curve)[k], want) << "level " << tc.level << " entry " << k;
    }
  }
  // Level 25 is half of each, truncated: entry 7 holds (5 x 232 + 5 x 135) / 10.
  std::int32_t err = 0;
  auto table = CreateImproveTable(path_, 25, err);
  EXPECT_EQ(table->curve[7], (5 * (28 + 300 + 10) + 5 * (28 + 200 + 7)) / 10);
}

TEST_F(ImproveTableTest, BrokenFilesGiveTheirCodes) {
  struct Case {
    const char* what;
    CurveFileSpec spec;
    std::int32_t code;
  };
  const std::vector<Curve256> five = FileCurves();
  const Case cases[] = {
      {"depth 12", {"Ostrel Improve File", 7, 12, five, 0}, kImproveBadHeader},
      {"type 6", {"Ostrel Improve File", 6, 10, five, 0}, kImproveBadHeader},
      {"other signature", {"Ostrel Improve Fil", 7, 10, five, 0}, kImproveBadHeader},
      {"signature without its NUL", {"Ostrel Improve FileX", 7, 10, five, 0}, kImproveBadHeader},
      {"header cut short", {"Ostrel Improve File", 7, 10, {}, 10}, kImproveBadHeader},
      {"last curve one byte short", {"Ostrel Improve File", 7, 10, five, 1}, kImproveShortCurve},
      {"four curves only", {"Ostrel Improve File", 7, 10, {five[0], five[1], five[2], five[3]}, 0}, kImproveShortCurve},
  };
  for (const Case& tc : cases) {
    testing::WriteCurveFile(path_, tc.spec);
    std::int32_t err = 0;
    EXPECT_FALSE(CreateImproveTable(path_, 20, err)) << tc.what;
    EXPECT_EQ(err, tc.code) << tc.what;
  }
  std::int32_t err = 0;
  EXPECT_FALSE(CreateImproveTable((root() / "missing.vlia").string(), 20, err));
  EXPECT_EQ(err, kImproveNotOpened);
}

TEST_F(ImproveTableTest, BadHandlesAndLevelsAreRefused) {
  std::int32_t err = 0;
  EXPECT_EQ(GetImproveCurve(nullptr, err), nullptr);
  EXPECT_EQ(err, kImproveBadCurve);
  // A level with no mix is refused before the file is read: the file here
  // is missing, so reading it would have said kImproveNotOpened.
  EXPECT_FALSE(CreateImproveTable(path_, 41, err));
  EXPECT_EQ(err, kImproveBadCurve);
  EXPECT_FALSE(CreateImproveTable(path_, -1, err));
  EXPECT_EQ(err, kImproveBadCurve);
}

}  // namespace
}  // namespace engine
