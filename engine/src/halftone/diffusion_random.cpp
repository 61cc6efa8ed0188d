// The per-thread linear congruential generator of the error diffusion.
#include "diffusion_random.h"

namespace engine {
namespace {
thread_local std::uint32_t gState = 1;
}  // namespace

std::int32_t NextDiffusionRandom() {
  gState = gState * 214013u + 2531011u;
  return static_cast<std::int32_t>((gState >> 16) & 0x7FFFu);
}

std::uint32_t DiffusionRandomState() { return gState; }
void SetDiffusionRandomState(std::uint32_t state) { gState = state; }

}  // namespace engine
