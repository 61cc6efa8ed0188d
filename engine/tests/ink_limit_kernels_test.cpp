// The vector ink limit against its reference loop, on every vector target
// the processor has: random rows of many extreme values, of lengths shorter
// and longer than a vector, and a table of edge cases (K alone over the
// limit and at it, totals just over and at it, no ink, every ink full), for
// limits from 0 to 400 % and black factors from 1 to 1000.
#include "ink_limit_kernels.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace engine {
namespace {

// Runs `body` once for each vector target the processor has, that target
// chosen for the kernels' dispatch.
template <typename Body>
void ForEachTarget(Body body) {
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    body(hwy::TargetName(target));
    hwy::SetSupportedTargetsForTest(0);
  }
}

std::uint16_t Extreme(std::mt19937& random) {
  // Many values at the ends and around full and half ink, the rest anywhere.
  static constexpr std::uint16_t kEdges[] = {0, 1, 32639, 32640, 65279, 65280, 65281, 65535};
  const std::uint32_t r = random();
  return (r & 3) == 0 ? kEdges[(r >> 2) % std::size(kEdges)] : static_cast<std::uint16_t>(r >> 16);
}

TEST(InkLimitKernelsTest, VectorMatchesTheReference) {
  struct Inks {
    std::vector<std::uint16_t> k, y, c, m;
  };
  // Pixels of every case of both rules around limit L: K alone over it,
  // K at it, the total just over and at it, no ink, every ink full.
  auto edges = [](std::int32_t limit) {
    const auto at = [](std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 65535)); };
    Inks inks;
    const std::int64_t cases[][4] = {
        {limit + 1, 100, 200, 300}, {limit, 100, 200, 300}, {limit - 1, 0, 1, 0},   {0, limit, 1, 0},
        {0, limit / 3, limit / 3, limit - 2 * (limit / 3)}, {0, 0, 0, 0},           {65535, 65535, 65535, 65535},
        {65280, 65280, 65280, 65280}, {limit / 2, limit / 2, 1, 1},                 {2 * limit + 1, 7, 7, 7},
        {1, 65535, 0, 65535},         {limit / 4, 65535, 65535, 65535},             {30000, 30000, 30000, 30000},
    };
    for (const auto& c : cases) {
      inks.k.push_back(at(c[0]));
      inks.y.push_back(at(c[1]));
      inks.c.push_back(at(c[2]));
      inks.m.push_back(at(c[3]));
    }
    return inks;
  };
  std::mt19937 random(9);
  auto randomInks = [&](int length) {
    Inks inks;
    for (auto* plane : {&inks.k, &inks.y, &inks.c, &inks.m})
      for (int i = 0; i < length; ++i) plane->push_back(Extreme(random));
    return inks;
  };
  ForEachTarget([&](const char* target) {
    for (const std::int32_t percent : {0, 1, 100, 180, 250, 300, 399, 400})
      for (const float factor : {1.0f, 1.25f, 2.0f, 3.7f, 1000.0f}) {
        const std::int32_t limit = percent * 65280 / 100;
        for (const Inks& inks : {edges(limit), randomInks(16), randomInks(37), randomInks(1000)}) {
          Inks expected = inks, actual = inks;
          const auto count = static_cast<std::int32_t>(inks.k.size());
          LimitInkReference(limit, factor, expected.k.data(), expected.y.data(), expected.c.data(),
                            expected.m.data(), count);
          LimitInkVector(limit, factor, actual.k.data(), actual.y.data(), actual.c.data(), actual.m.data(), count);
          const auto where = ::testing::Message() << target << ": limit " << limit << ", factor " << factor << ", "
                                                  << count << " pixels";
          EXPECT_EQ(actual.k, expected.k) << where;
          EXPECT_EQ(actual.y, expected.y) << where;
          EXPECT_EQ(actual.c, expected.c) << where;
          EXPECT_EQ(actual.m, expected.m) << where;
        }
      }
  });
}

}  // namespace
}  // namespace engine
