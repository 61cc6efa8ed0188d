// Result codes of the plane buffers, the pass buffer, the row shifter and
// pass emission.
#pragma once

#include <cstdint>

#include "engine_codes/code_table.h"

#define PX_PLANE_BUFFER_CODES(X)                                                                      \
  X(kPlaneBufferBadFree, -221, "free without a plane buffer")                                         \
  X(kPlaneRowNoSource, -225, "row copy without a source row")                                         \
  X(kPlaneRowOtherShape, -228, "row copy between rows of another shape")                              \
  X(kPlaneRangeDoesNotFit, -229, "plane copy between rows of another width or kind, or the wrong plane count") \
  X(kPlaneRangeNoSource, -230, "plane copy without a source row")

#define PX_PASS_BUFFER_CODES(X)                                                                       \
  X(kPassBufferBadFree, -240, "free without a pass buffer")                                           \
  X(kPassBufferBadPush, -241, "rows pushed without a pass buffer")                                    \
  X(kPassBufferBadFlush, -242, "flush without a pass buffer")                                         \
  X(kPassBufferNoRingMemory, -243, "no memory for the pass buffer's ring")                            \
  X(kPassBufferNoFeedPlan, -244, "no feed table for the y resolution, or unusable custom feeds")      \
  X(kPassBufferNoDotMemory, -245, "no memory for the dot tables")                                     \
  X(kPassBufferNoMemory, -246, "no memory for the pass buffer")

#define PX_ROW_SHIFTER_CODES(X)                                                                       \
  X(kRowShifterBadFree, -260, "free without a row shifter")                                           \
  X(kRowShifterBadShift, -261, "a shift outside -8..8")                                               \
  X(kRowShifterNoMemory, -262, "no memory for the row shifter")

#define PX_PASS_EMISSION_CODES(X)                                                                     \
  X(kEmitterBadFree, -320, "free without an emitter or its code buffer")                              \
  X(kEmitterBadPass, -321, "pass records without an emitter")                                         \
  X(kEmitterBadFirstScan, -322, "first CR scan without an emitter")                                   \
  X(kEmitterBadHeldPass, -324, "held pass without an emitter")                                        \
  X(kEmitterBadThreshold, -325, "a compression threshold outside 0..100")                             \
  X(kEmitterNoMemory, -326, "no memory for the emitter or its buffers, or rows of no size")

namespace engine {

enum PlaneBufferCode : std::int32_t { PX_PLANE_BUFFER_CODES(PX_CODE_ENUMERATOR) };
enum PassBufferCode : std::int32_t { PX_PASS_BUFFER_CODES(PX_CODE_ENUMERATOR) };
enum RowShifterCode : std::int32_t { PX_ROW_SHIFTER_CODES(PX_CODE_ENUMERATOR) };
enum PassEmissionCode : std::int32_t { PX_PASS_EMISSION_CODES(PX_CODE_ENUMERATOR) };

}  // namespace engine
