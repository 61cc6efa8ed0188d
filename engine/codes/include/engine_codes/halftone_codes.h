// Result codes of the halftoning front, ordered dither and the white choke.
#pragma once

#include <cstdint>

#include "engine_codes/code_table.h"

#define PX_HALFTONE_CODES(X)                                                                          \
  X(kHalftoneNoMemory, -140, "no memory for the halftoner")                                           \
  X(kHalftoneCannotBuild, -141,                                                                       \
    "unknown halftone type, or its dither set or diffusion state cannot be built")                   \
  X(kHalftoneNoWideInput, -142, "halftone row without 16-bit input rows")                             \
  X(kHalftoneRowsDoNotFit, -143, "rows that do not fit the halftoner (too wide, too few planes, short output)") \
  X(kHalftoneBadReset, -144, "reset without a halftoner")                                             \
  X(kHalftoneDitherWithWhite, -146, "ordered dither asked for a job with white")                      \
  X(kHalftoneBadFree, -149, "free without a halftoner")                                               \
  X(kDitherBadFree, -160, "free without a dither matrix set")                                         \
  X(kDitherNoSet, -161, "ordered dither without a matrix set")

#define PX_WHITE_CHOKE_CODES(X)                                                                       \
  X(kChokeNoMemory, -300, "no memory for the white choke")                                            \
  X(kChokeNoRingMemory, -301, "no memory for the choke's ring, or a radius beyond any window")        \
  X(kChokeBadFree, -302, "free without a white choke")                                                \
  X(kChokeBadPush, -303, "row pushed without a white choke")                                          \
  X(kChokeNoElementMemory, -304, "no memory for the choke's element")                                 \
  X(kChokeBadApply, -305, "choke applied without a white choke")                                      \
  X(kChokeRowDoesNotFit, -306, "a window row that does not fit the choke")                            \
  X(kChokeNoReachMemory, -307, "no memory for the reach of the element's rows")                                \
  X(kChokeNoActiveRowMemory, -309, "no memory for the list of the element's rows")

namespace engine {

enum HalftoneCode : std::int32_t { PX_HALFTONE_CODES(PX_CODE_ENUMERATOR) };
enum WhiteChokeCode : std::int32_t { PX_WHITE_CHOKE_CODES(PX_CODE_ENUMERATOR) };

}  // namespace engine
