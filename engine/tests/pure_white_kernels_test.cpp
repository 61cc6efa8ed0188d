// The vector pure-white rule against its reference loop, on every vector
// target the processor has: rows of pure white, of pixels one step from it
// in each channel, of random pixels with many channels at 255, in lengths
// shorter and longer than a vector, with and without full white elsewhere.
#include "pure_white_kernels.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <random>
#include <vector>

namespace engine {
namespace {

TEST(PureWhiteKernelsTest, VectorMatchesTheReference) {
  struct Row {
    std::vector<std::uint8_t> rgb;
    const char* what;
  };
  std::vector<Row> rows = {
      {{}, "no pixels"},
      {{255, 255, 255}, "one pure white pixel"},
      {std::vector<std::uint8_t>(3 * 70, 255), "pure white"},
  };
  Row near{{}, "one step from pure white"};
  for (int i = 0; i < 67; ++i) {
    const std::uint8_t pixel[3] = {static_cast<std::uint8_t>(i % 3 == 0 ? 254 : 255),
                                   static_cast<std::uint8_t>(i % 3 == 1 ? 254 : 255),
                                   static_cast<std::uint8_t>(i % 3 == 2 ? 254 : 255)};
    near.rgb.insert(near.rgb.end(), pixel, pixel + 3);
    if (i % 4 == 0) near.rgb.insert(near.rgb.end(), {255, 255, 255});
  }
  rows.push_back(near);
  std::mt19937 random(3);
  for (int length : {1, 15, 16, 31, 32, 33, 65, 1000}) {
    Row row{std::vector<std::uint8_t>(static_cast<std::size_t>(length) * 3), "random"};
    for (auto& v : row.rgb) v = (random() & 3) != 0 ? 255 : static_cast<std::uint8_t>(random());
    rows.push_back(row);
  }
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    for (const bool fullElsewhere : {false, true})
      for (const Row& row : rows) {
        const auto count = static_cast<std::int32_t>(row.rgb.size() / 3);
        // White values before the rule, and one more on each side to show a
        // kernel writing outside the row.
        std::vector<std::uint16_t> expected(static_cast<std::size_t>(count) + 2);
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::uint16_t>(1000 + i * 7);
        std::vector<std::uint16_t> actual = expected;
        PureWhiteReference(row.rgb.data(), expected.data() + 1, count, fullElsewhere);
        PureWhiteVector(row.rgb.data(), actual.data() + 1, count, fullElsewhere);
        EXPECT_EQ(actual, expected) << hwy::TargetName(target) << ": " << row.what << ", " << count
                                    << " pixels, full white elsewhere " << fullElsewhere;
      }
    hwy::SetSupportedTargetsForTest(0);
  }
}

}  // namespace
}  // namespace engine
