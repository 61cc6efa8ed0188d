// The interlace: feed tables by y resolution and the ring geometry they give.
//
// The head prints 128 nozzle rows `size` dot rows apart (4 at 600 dpi, 3 at
// 450, 2 at 300). Between passes the paper moves by the feeds of a cycle of
// `size` passes, which add up to one pass span, so every dot row is printed
// once; the multi-pass cycle adds up to half a span, so every dot row is
// printed twice.
#pragma once

#include <array>
#include <cstdint>
#include "engine_codes/pass_codes.h"

namespace engine {

inline constexpr int kFeedSlots = 8;
// A feed can be no larger than a CmdLF can carry.
inline constexpr std::int32_t kMaxFeed = 0xFFFF;

struct FeedPlan {
  std::int32_t size = 0;                 // passes per cycle, dot rows between nozzles
  std::array<std::int32_t, kFeedSlots> feeds{};
  std::int32_t doubling = 1;             // 2: every dot row in two passes
  std::int32_t ringSize = 0;             // rows the ring must hold
  std::int32_t firstWriteRow = 0;        // ring row of the page's first row
};

struct FeedChoice {
  std::int32_t yResolutionIndex = 0;     // 0 600 dpi, 1 450 dpi, 2 300 dpi
  bool multiPass = false;                // the multi-pass cycle, whatever the y index
  bool customFeeds = false;              // feeds from `feedTable`; size still from the table
  std::array<std::int32_t, kFeedSlots> feedTable{};
};

// The plan of a layer: 0, or kPassBufferNoFeedPlan when the y index has no feed
// table (only 0..2 have one) or custom feeds cannot make a ring (a feed below 1
// or above kMaxFeed, or a first row that would lie outside the ring).
[[nodiscard]] std::int32_t PlanFeeds(const FeedChoice& choice, FeedPlan* plan);

}  // namespace engine
