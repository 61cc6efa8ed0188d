// Mixing a curve for a level 0..40 from the curves of the levels 0..40 step 10.
#include "curve_mix.h"

namespace engine {

Curve256 MixDecadeCurves(const std::array<Curve256, 5>& curves, std::int32_t level) {
  const std::int32_t decade = level / 10;
  if (decade * 10 == level) return curves[static_cast<std::size_t>(decade)];
  const std::uint32_t upperShare = static_cast<std::uint32_t>(level - decade * 10);
  const std::uint32_t lowerShare = 10 - upperShare;
  const Curve256& lower = curves[static_cast<std::size_t>(decade)];
  const Curve256& upper = curves[static_cast<std::size_t>(decade) + 1];
  Curve256 mixed{};
  for (std::size_t k = 0; k < mixed.size(); ++k)
    mixed[k] = static_cast<std::uint16_t>((upperShare * upper[k] + lowerShare * lower[k]) / 10);
  return mixed;
}

}  // namespace engine
