// The white plane's pure-white rule over a row in two forms: the plain
// reference loop and the vector kernel (Highway, the processor's widest
// instructions chosen at run time), which gives the same values for every
// row. The key-colour rule runs the vector kernel when no key colour is set,
// and the pure-white reset always.
#pragma once

#include <cstdint>

namespace engine {

// For pixels 0 .. count - 1 (rgb: 3 bytes each): W = 0 at a pure-white
// (255, 255, 255) pixel; at any other pixel W = 4080 (full white) with
// `fullElsewhere`, else W as it was.
void PureWhiteReference(const std::uint8_t* rgb, std::uint16_t* w, std::int32_t count, bool fullElsewhere);
void PureWhiteVector(const std::uint8_t* rgb, std::uint16_t* w, std::int32_t count, bool fullElsewhere);

}  // namespace engine
