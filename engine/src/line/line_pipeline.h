// The line pipeline on a session's worker threads: a band's rows through the
// colour stage, the window and choke, the halftoning and the caller's row
// sink, the stages overlapping.
//
// The results are those of ProcessLineRow on each row in turn with the sink
// after every halftoned row: rows are converted side by side (in page order
// on the caller when the colour stage reads side files); the choke takes the
// converted rows in page order; each halftoning chain (an error-diffusion
// plane) takes the lines in order as soon as their rows are ready (a colour
// plane after its row's conversion, the white after the choke) while other
// chains, conversions and the choke run beside it; the sink takes every line
// in page order on the calling thread once all its chains are done. The
// random starts are drawn on the calling thread in line and plane order, and
// the five-level white's phase counters are stepped by the white chain line
// by line. The call returns when the band's lines are in the sink.
//
// After a failure the lines before the failing step are in the sink, as
// they would be one row at a time; lines prepared or halftoned ahead of it
// are taken back (TakeBackLine), so the calling thread's generator and the
// phase counters stand where the one-thread engine leaves them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "line_context.h"
#include "plane_buffer.h"
#include "worker_pool.h"

namespace engine {

// Takes a halftoned row, on the calling thread: 0, or a code that fails
// the band.
using LineRowSink = std::function<std::int32_t(const PlaneRow& row)>;

// The band's `height` rows (row i at rgbRows + i x stride; all blank when
// rgbRows is null), page row firstPageRow on, through a context built for
// the pool's workers. 0, or the first failing step's code: the colour
// stage's, the choke's, the halftoner's or the sink's.
[[nodiscard]] std::int32_t RunLineRows(LineContext* context, const std::uint8_t* rgbRows, std::size_t stride,
                                       std::int32_t height, std::int32_t firstPageRow, WorkerPool* pool,
                                       const LineRowSink& sink);

}  // namespace engine
