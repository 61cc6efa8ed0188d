// The ink limiter and its two rules.
//
// Plain rule (factor exactly 1): black is kept; when K alone exceeds the
// limit it is cut to it and C, M, Y dropped, else C, M, Y are scaled so the
// total meets the limit. Weighted rule: only K / factor of the black is
// protected; Y, C, M and the rest of K are scaled together and K takes what
// remains, so the four inks add up to the limit exactly.
#include "ink_limiter.h"

#include <algorithm>

#include "ink_limit_kernels.h"

namespace engine {
namespace {

constexpr std::int64_t kPlainNoLimit = 262139;     // the most four 16-bit values can reach
constexpr std::int64_t kWeightedNoLimit = 261120;  // four full inks

std::uint16_t Scaled(std::uint16_t value, float f) { return static_cast<std::uint16_t>(static_cast<float>(value) * f); }

void PlainRule(std::int64_t limit, std::uint16_t& k, std::uint16_t& y, std::uint16_t& c, std::uint16_t& m) {
  if (k > limit) {
    k = static_cast<std::uint16_t>(limit);
    y = c = m = 0;
    return;
  }
  const std::int64_t s = std::int64_t{c} + m + y;
  if (k + s <= limit) return;
  const float f = static_cast<float>(limit - k) / static_cast<float>(s);
  c = Scaled(c, f);
  m = Scaled(m, f);
  y = Scaled(y, f);
}

void WeightedRule(std::int64_t limit, float factor, std::uint16_t& k, std::uint16_t& y, std::uint16_t& c,
                  std::uint16_t& m) {
  const float protectedBlack = static_cast<float>(k) / factor;
  if (limit < static_cast<std::int64_t>(protectedBlack)) {
    k = static_cast<std::uint16_t>(limit);
    y = c = m = 0;
    return;
  }
  const std::int64_t total = std::int64_t{c} + m + y + k;
  if (total <= limit) return;
  const float f = (static_cast<float>(limit) - protectedBlack) / (static_cast<float>(total) - protectedBlack);
  y = Scaled(y, f);
  c = Scaled(c, f);
  m = Scaled(m, f);
  k = static_cast<std::uint16_t>(std::clamp<std::int64_t>(limit - y - c - m, 0, 65535));
}

}  // namespace

std::unique_ptr<InkLimiter> CreateInkLimiter(std::int32_t percent, bool sixteenBit, float blackFactor,
                                             std::int32_t* error) {
  // Written so that a factor that is not a number is refused as well.
  if (percent < 0 || percent > 400 || !(blackFactor >= 1.0f && blackFactor <= 1000.0f)) {
    *error = kInkLimitBadParameter;
    return nullptr;
  }
  auto limiter = std::make_unique<InkLimiter>();
  limiter->inkLimit = sixteenBit ? percent * 65280 / 100 : percent * 255 / 100;
  limiter->blackFactor = sixteenBit ? blackFactor : 1.0f;
  *error = 0;
  return limiter;
}

void LimitInkReference(std::int32_t limit, float blackFactor, std::uint16_t* k, std::uint16_t* y, std::uint16_t* c,
                       std::uint16_t* m, std::int32_t count) {
  if (blackFactor == 1.0f) {
    for (std::int32_t i = 0; i < count; ++i) PlainRule(limit, k[i], y[i], c[i], m[i]);
  } else {
    for (std::int32_t i = 0; i < count; ++i) WeightedRule(limit, blackFactor, k[i], y[i], c[i], m[i]);
  }
}

std::int32_t LimitInkLine(const InkLimiter* limiter, const InkPlanes& planes, std::int32_t count) {
  if (limiter == nullptr || planes.count < 4) return kInkLimitBadLine;
  const std::int64_t limit = limiter->inkLimit;
  if (limit > (limiter->blackFactor == 1.0f ? kPlainNoLimit : kWeightedNoLimit - 1)) return 0;
  LimitInkVector(limiter->inkLimit, limiter->blackFactor, planes.plane[kPlaneK], planes.plane[kPlaneY],
                 planes.plane[kPlaneC], planes.plane[kPlaneM], count);
  return 0;
}

}  // namespace engine
