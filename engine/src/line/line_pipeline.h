// The line pipeline on a session's worker threads: a band's rows through the
// colour stage, the window and choke, the halftoning and the layers' pass
// buffers, the stages overlapping.
//
// The results are those of ProcessLineRow on each row in turn with every
// halftoned row pushed into the layers' pass buffers: rows are converted
// side by side (in page order on the caller when the colour stage reads side
// files); the choke takes the converted rows in page order; each halftoning
// chain (an error-diffusion plane) takes the lines in order as soon as their
// rows are ready (a colour plane after its row's conversion, the white after
// the choke) while other chains, conversions and the choke run beside it;
// each layer's lane takes every line in page order into its pass buffer once
// all its chains are done, scanning and coding the passes it completes, its
// writer's records held back in a queue (record_queue.h); the caller sends
// them line by line in page order and layer by layer, so the output callback
// sees the calls of one thread, on the calling thread. The random starts
// are drawn on the calling thread in line and plane order, and the
// five-level white's phase counters are stepped by the white chain line by
// line. The call returns when the band's lines are sent.
//
// After a failure the lines before the failing step are sent, as they would
// be one row at a time; lines prepared or halftoned ahead of it are taken
// back (TakeBackLine), so the calling thread's generator and the phase
// counters stand where the one-thread engine leaves them. The pass buffers
// and writers may have gone further: a failed band fails the session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "line_context.h"
#include "pass_buffer.h"
#include "print_data_writer.h"
#include "worker_pool.h"

namespace engine {

// A layer of the job: its pass buffer and the writer its passes go to.
struct LineLane {
  PassBuffer* buffer = nullptr;
  PrintDataWriter* writer = nullptr;
};
inline constexpr std::size_t kMaxLineLanes = 3;  // colour, white, highlight

// On a busy machine the session's threads are taken from their processors
// while they hold a step the others wait for; watching for work then only
// takes processor time from those that have some. Each band counts the
// times its workers were taken off their processor (the system's count of
// involuntary switches): after more switches than workers the next band
// runs on one worker fewer (and while fewer than all take part, a worker
// sleeps as soon as it finds no step); after at most one switch for every
// four workers, on one more, up to all of them. The bytes are the same with
// any number.
std::int32_t ActiveWorkersAfterBand(std::int32_t active, std::int32_t workers, std::int64_t preemptions);

// The band's `height` rows (row i at rgbRows + i x stride; all blank when
// rgbRows is null), page row firstPageRow on, through a context built for
// the pool's workers, into the lanes (at most kMaxLineLanes, in the order
// the one-thread engine pushes a row into them). 0, or the first failing
// step's code: the colour stage's, the choke's, the halftoner's, a pass
// buffer's or a writer's.
//
// Bands the workers would only slow down run row by row on the calling
// thread (RunLineRowsInOrder), with nothing in flight between bands: a
// blank band (margins, empty stretches of the page: nothing to convert,
// and a blank row costs less than handing it on), and every band while the
// machine is so busy that one worker takes part. The colour planes are
// grouped for the workers that take part (GroupColourPlanes).
[[nodiscard]] std::int32_t RunLineRows(LineContext* context, const std::uint8_t* rgbRows, std::size_t stride,
                                       std::int32_t height, std::int32_t firstPageRow, WorkerPool* pool,
                                       std::span<const LineLane> lanes);

// The same band row by row on the calling thread, as the one-thread engine
// works: each row through ProcessLineRow, each halftoned row into the lanes
// in turn. Any context, with or without workers; the first failure ends
// the band.
[[nodiscard]] std::int32_t RunLineRowsInOrder(LineContext* context, const std::uint8_t* rgbRows, std::size_t stride,
                                              std::int32_t height, std::int32_t firstPageRow,
                                              std::span<const LineLane> lanes);

}  // namespace engine
