// The ink limit's row kernel in two forms: the plain reference loop and the
// vector kernel (Highway, the processor's widest instructions chosen at run
// time), which gives the same values for every input. LimitInkLine runs the
// vector kernel.
#pragma once

#include <cstdint>

namespace engine {

// The ink limit's rules on pixels 0 .. count - 1 of K, Y, C, M (see
// ink_limiter.cpp): the plain rule for blackFactor 1, the weighted rule
// otherwise; `limit` is at most 400 % of one full ink (261120).
void LimitInkReference(std::int32_t limit, float blackFactor, std::uint16_t* k, std::uint16_t* y, std::uint16_t* c,
                       std::uint16_t* m, std::int32_t count);
void LimitInkVector(std::int32_t limit, float blackFactor, std::uint16_t* k, std::uint16_t* y, std::uint16_t* c,
                    std::uint16_t* m, std::int32_t count);

}  // namespace engine
