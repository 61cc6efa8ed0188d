// Feed tables and ring geometry.
#include "feed_plan.h"

#include <algorithm>

namespace engine {
namespace {

struct FeedRow {
  std::int32_t size;
  std::array<std::int32_t, kFeedSlots> feeds;
};

// By y resolution index 0..2; the last row is the multi-pass cycle.
constexpr FeedRow kFeedRows[] = {
    {4, {127, 127, 127, 131, 0, 0, 0, 0}},
    {3, {124, 124, 136, 0, 0, 0, 0, 0}},
    {2, {127, 129, 0, 0, 0, 0, 0, 0}},
    {4, {63, 63, 63, 67, 63, 63, 63, 67}},
};
constexpr int kResolutionRows = 3;
constexpr int kMultiPassRow = 3;
constexpr std::int32_t kNozzleRows = 128;

}  // namespace

std::int32_t PlanFeeds(const FeedChoice& choice, FeedPlan* plan) {
  int rowIndex;
  if (choice.multiPass)
    rowIndex = kMultiPassRow;
  else if (choice.yResolutionIndex >= 0 && choice.yResolutionIndex < kResolutionRows)
    rowIndex = choice.yResolutionIndex;
  else
    return kPassBufferNoFeedPlan;
  const FeedRow& row = kFeedRows[rowIndex];
  FeedPlan p;
  p.size = row.size;
  p.feeds = choice.customFeeds ? choice.feedTable : row.feeds;
  p.doubling = choice.multiPass ? 2 : 1;

  // The cycle uses the first `size` feeds; the first row's place sums the
  // first doubling x size - 1.
  const int used = std::max(p.size, p.doubling * p.size - 1);
  std::int64_t lead = 0;
  for (int i = 0; i < used; ++i) {
    const std::int32_t f = p.feeds[static_cast<std::size_t>(i)];
    if (f < 1 || f > kMaxFeed) return kPassBufferNoFeedPlan;
    if (i < p.doubling * p.size - 1) lead += f;
  }
  const std::int32_t largest = *std::max_element(p.feeds.begin(), p.feeds.begin() + p.size);
  const std::int64_t ringSize = std::int64_t{largest} + std::int64_t{p.size} * (p.doubling * kNozzleRows + 1) - 1;
  const std::int64_t firstRow = lead - p.size + 1;
  if (firstRow < 0 || firstRow >= ringSize) return kPassBufferNoFeedPlan;
  p.ringSize = static_cast<std::int32_t>(ringSize);
  p.firstWriteRow = static_cast<std::int32_t>(firstRow);
  *plan = p;
  return 0;
}

}  // namespace engine
