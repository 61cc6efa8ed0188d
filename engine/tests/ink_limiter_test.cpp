// The ink limit's two rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ink_limiter.h"

namespace engine {
namespace {

struct Pixel {
  std::uint16_t k, y, c, m;
  bool operator==(const Pixel&) const = default;
};

// The planes point at the members of the by-value copy, so the limiter changes `p` in place and
// the caller's pixel stays as it was.
Pixel Limit(std::int32_t percent, float factor, Pixel p) {
  std::int32_t error = 0;
  auto limiter = CreateInkLimiter(percent, true, factor, &error);
  EXPECT_TRUE(limiter);
  InkPlanes planes{{&p.k, &p.y, &p.c, &p.m, nullptr}, 4};
  EXPECT_EQ(LimitInkLine(limiter.get(), planes, 1), 0);
  return p;
}

TEST(InkLimiterTest, Rules) {
  constexpr std::uint16_t kFull = 65280;
  const Pixel full{kFull, kFull, kFull, kFull};
  struct Case {
    const char* what;
    std::int32_t percent;
    float factor;
    Pixel in, out;
  };
  // At 180 % the limit is 180 x 65280 / 100 = 117504. With factor 1, K keeps its 65280 and the
  // 52224 left is 3 x 17408. With factor 2, 32640 of K is set aside and the other 228480 of ink
  // shares 84864: a colour gets 65280 x 84864 / 228480 = 24246, truncated, and K ends at 117504 -
  // 3 x 24246 = 44766.
  const Case cases[] = {
      {"400 %, plain", 400, 1.0f, full, full},
      {"400 %, weighted", 400, 2.0f, full, full},
      {"180 %, black kept", 180, 1.0f, full, {kFull, 17408, 17408, 17408}},
      {"180 %, half the black protected", 180, 2.0f, full, {44766, 24246, 24246, 24246}},
      {"under the limit", 180, 1.0f, {60000, 30000, 10000, 0}, {60000, 30000, 10000, 0}},
      {"black alone above the limit", 50, 1.0f, {40000, 100, 100, 100}, {32640, 0, 0, 0}},
      {"protected black above the limit", 50, 1.5f, {65280, 100, 100, 100}, {32640, 0, 0, 0}},
      {"0 %, black", 0, 1.0f, {5, 7, 7, 7}, {0, 0, 0, 0}},
      {"0 %, colours", 0, 1.0f, {0, 7, 7, 7}, {0, 0, 0, 0}},
      {"0 %, weighted", 0, 3.0f, {0, 7, 7, 7}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Pixel out = Limit(c.percent, c.factor, c.in);
    EXPECT_EQ(out, c.out) << c.what << ": " << out.k << " " << out.y << " " << out.c << " " << out.m;
  }
  // The weighted rule fills the limit exactly.
  const Pixel p = Limit(150, 4.0f, {20000, 50000, 40000, 30000});
  // The input totals 140000 against a limit of 97920, so what rounding takes from one ink must
  // turn up in another.
  EXPECT_EQ(p.k + p.y + p.c + p.m, 150 * 65280 / 100);
}

TEST(InkLimiterTest, ParametersAndHandles) {
  std::int32_t error = 0;
  // NaN compares false with every number, so a check that only looks for values outside the range
  // would let it through.
  for (auto [percent, factor] : {std::pair{401, 1.0f}, {-1, 1.0f}, {100, 0.5f}, {100, 1000.5f},
                                 {100, std::numeric_limits<float>::quiet_NaN()}}) {
    EXPECT_FALSE(CreateInkLimiter(percent, true, factor, &error)) << percent << " " << factor;
    EXPECT_EQ(error, kInkLimitBadParameter);
  }
  auto eight = CreateInkLimiter(100, false, 5.0f, &error);
  ASSERT_TRUE(eight);
  // With the flag false, full ink is 255 instead of 65280, and the factor 5 asked for is stored as
  // 1.
  EXPECT_EQ(eight->inkLimit, 255);
  EXPECT_EQ(eight->blackFactor, 1.0f);
  InkPlanes none{};
  EXPECT_EQ(LimitInkLine(nullptr, none, 1), kInkLimitBadLine);
}

}  // namespace
}  // namespace engine
