// Result codes of the halftoning front, ordered dither and the white choke.
#pragma once

#include <cstdint>

#include "engine_codes/code_table.h"

// Lists the result codes of halftoning and of the white choke, and makes an enum from each list.
// The ordered dither's own code, -161, is part of the halftone family although it lies apart from
// the -141 to -146 rows, so membership has to be found from the list and not from a number range.
#define PX_HALFTONE_CODES(X)                                                                                    \
  X(kHalftoneCannotBuild, -141, "unknown halftone type, or its dither set or diffusion state cannot be built")  \
  X(kHalftoneNoWideInput, -142, "halftone row without 16-bit input rows")                                       \
  X(kHalftoneRowsDoNotFit, -143, "rows that do not fit the halftoner (too wide, too few planes, short output)") \
  X(kHalftoneBadReset, -144, "reset without a halftoner")                                                       \
  X(kHalftoneDitherWithWhite, -146, "ordered dither asked for a job with white")                                \
  X(kDitherNoSet, -161, "ordered dither without a matrix set")

// -301 joins two causes, too much ring memory and too large a radius. -303 and -305 both mean a
// missing choke and differ only in the step, push or apply.
#define PX_WHITE_CHOKE_CODES(X)                                                                            \
  X(kChokeNoRingMemory, -301, "a choke ring beyond the plane buffer limit, or a radius beyond any window") \
  X(kChokeBadPush, -303, "row pushed without a white choke")                                               \
  X(kChokeBadApply, -305, "choke applied without a white choke")                                           \
  X(kChokeRowDoesNotFit, -306, "a window row that does not fit the choke")

namespace engine {

enum HalftoneCode : std::int32_t { PX_HALFTONE_CODES(PX_CODE_ENUMERATOR) };
enum WhiteChokeCode : std::int32_t { PX_WHITE_CHOKE_CODES(PX_CODE_ENUMERATOR) };

}  // namespace engine
