// Result codes of the custom colour conversion and its separation.
#pragma once

#include <cstdint>

#include "engine_codes/code_table.h"

// Lists the result codes of the custom colour conversion and of the separation beneath it, and
// makes an enum from each list. The two families occupy separate ranges, -803 to -807 and -600 to
// -611, so a code handed up unchanged from the separation still shows where it arose.
#define PX_SEPARATION_CODES(X)                                                                \
  X(kSeparationBadMode, -803, "a separation mode outside 0..5")                               \
  X(kSeparationBadLine, -804, "line without a separation table, or planes or pixels missing") \
  X(kSeparationNotOpened, -805, "the Gray file cannot be opened")                             \
  X(kSeparationShortCurve, -806, "the Gray file ends inside a curve")                         \
  X(kSeparationBadHeader, -807, "the Gray file's header is wrong")

// Two pairs are easily confused. -600 concerns the conversion's own record, -608 the work buffers
// of a line. -602 also covers an Improve file, whereas -609 speaks of a look-up table alone. The
// level codes -610 and -611 accept both 0 and 40.
#define PX_CUSTOM_CONVERSION_CODES(X)                                                                      \
  X(kCustomNoMemory, -600, "no memory for the custom conversion, or no record")                            \
  X(kCustomLutWithoutSeparation, -602,                                                                     \
    "a look-up table or Improve file with calibration or ink limit but no separation")                     \
  X(kCustomBadClose, -606, "close without a custom conversion")                                            \
  X(kCustomNoWorkMemory, -608, "no memory for the line's work buffers, or no pixels or output to work on") \
  X(kCustomBadCombination, -609, "a look-up table with calibration or ink limit but no separation")        \
  X(kCustomBadImproveLevel, -610, "an Improve level outside 0..40")                                        \
  X(kCustomBadChromaLevel, -611, "a Chroma level outside 0..40")

namespace engine {

enum SeparationCode : std::int32_t { PX_SEPARATION_CODES(PX_CODE_ENUMERATOR) };
enum CustomConversionCode : std::int32_t { PX_CUSTOM_CONVERSION_CODES(PX_CODE_ENUMERATOR) };

}  // namespace engine
