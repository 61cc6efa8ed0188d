// Result codes of the session entries and the line pipeline.
#pragma once

#include <cstdint>

#include "engine_codes/code_table.h"

// Names the failures of the session entries and of the line pipeline once, as X-macro lists that
// expand into the enums below and, through PX_CODE_ROW in code_table.cpp, into the look-up tables.
// Changing a row therefore changes constant, name and text together. Within a list the numbers
// must start below zero and fall strictly, or the static_assert on TablesOrdered stops the build.
#define PX_SESSION_CODES(X)                                                                                         \
  X(kSessionBadClose, -20, "close without a session (a null or -1 handle)")                                         \
  X(kSessionBadBand, -21, "band without a session (a null or -1 handle)")                                           \
  X(kSessionNarrowBand, -22, "a band narrower than the page or without its band record, or a page no row can hold") \
  X(kSessionBadPageEnd, -23, "page end without a session (a null or -1 handle)")                                    \
  X(kSessionNoMemory, -24, "no memory for the session, or an open without its blocks or its callback")

// Gaps are allowed, since only the order counts: -46 may follow -41. Session entries search this
// list as well as the session codes, so a number put in both would be described with both
// meanings.
#define PX_LINE_CODES(X)                                                                                            \
  X(kLineBadRow, -41, "row without a line context")                                                                 \
  X(kLineNoWindow, -46, "a line window or output row beyond the plane buffer limit, or a page wider than its line") \
  X(kLineBadDrainStart, -52, "drain start without a line context")                                                  \
  X(kLineBadDrainStep, -53, "drain step without a line context")                                                    \
  X(kLineNothingToDrain, -54, "drain step with no row left in the window")

namespace engine {

enum SessionCode : std::int32_t { PX_SESSION_CODES(PX_CODE_ENUMERATOR) };
enum LineCode : std::int32_t { PX_LINE_CODES(PX_CODE_ENUMERATOR) };

}  // namespace engine
