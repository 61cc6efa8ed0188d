// Result codes of the plane buffers, the pass buffer, the row shifter and
// pass emission.
#pragma once

#include <cstdint>

#include "engine_codes/code_table.h"

// Lists the result codes of the path from plane buffers to emitted passes and makes one enum per
// part. The four ranges do not overlap, so a number by itself identifies the part that failed.
// Copying one row and copying planes have separate codes: -225 and -228 for the row, -229 and -230
// for the planes.
#define PX_PLANE_BUFFER_CODES(X)                                                                               \
  X(kPlaneRowNoSource, -225, "row copy without a source row")                                                  \
  X(kPlaneRowOtherShape, -228, "row copy between rows of another shape")                                       \
  X(kPlaneRangeDoesNotFit, -229, "plane copy between rows of another width or kind, or the wrong plane count") \
  X(kPlaneRangeNoSource, -230, "plane copy without a source row")

// -243 is a matter of size, -244 of feeds: either the y resolution has no table or the custom
// feeds cannot be used.
#define PX_PASS_BUFFER_CODES(X)                                                        \
  X(kPassBufferBadPush, -241, "rows pushed without a pass buffer")                     \
  X(kPassBufferBadFlush, -242, "flush without a pass buffer")                          \
  X(kPassBufferNoRingMemory, -243, "a pass buffer ring beyond the plane buffer limit") \
  X(kPassBufferNoFeedPlan, -244, "no feed table for the y resolution, or unusable custom feeds")

// Both limits are valid shifts: 8 and -8 pass, 9 and -9 give -261.
#define PX_ROW_SHIFTER_CODES(X) X(kRowShifterBadShift, -261, "a shift outside -8..8")

// A held pass beyond the plane buffer limit gives -326, not the pass buffer's -243, though the
// limit is named alike.
#define PX_PASS_EMISSION_CODES(X)                                         \
  X(kEmitterBadPass, -321, "pass records without an emitter")             \
  X(kEmitterBadFirstScan, -322, "first CR scan without an emitter")       \
  X(kEmitterBadHeldPass, -324, "held pass without an emitter")            \
  X(kEmitterBadThreshold, -325, "a compression threshold outside 0..100") \
  X(kEmitterNoMemory, -326, "rows of no size, a held pass beyond the plane buffer limit, or no zlib state")

namespace engine {

enum PlaneBufferCode : std::int32_t { PX_PLANE_BUFFER_CODES(PX_CODE_ENUMERATOR) };
enum PassBufferCode : std::int32_t { PX_PASS_BUFFER_CODES(PX_CODE_ENUMERATOR) };
enum RowShifterCode : std::int32_t { PX_ROW_SHIFTER_CODES(PX_CODE_ENUMERATOR) };
enum PassEmissionCode : std::int32_t { PX_PASS_EMISSION_CODES(PX_CODE_ENUMERATOR) };

}  // namespace engine
