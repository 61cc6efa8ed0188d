// The line pipeline: one RGB row in, one halftoned row for all layers out.
//
// Each row runs through the colour stage (key colour, grey conversion for
// White Only, look-up and ink rules) into a window of converted 16-bit rows.
// With white on and a choke radius r the window holds R = 2r + 1 rows and
// delays the output by r rows: the choke looks at the rows around the
// window's centre, then the centre row is halftoned into the one output row
// that the session copies into the pass buffers of its layers. The rows
// still held at page end come out through the drain.
//
// Codes: LineCode; those of the colour stage, ink front, choke and
// halftoner pass through unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "color_stage.h"
#include "halftoner.h"
#include "ink_front.h"
#include "job_layers.h"
#include "k315imgprcs2.h"
#include "plane_buffer.h"
#include "record_queue.h"
#include "white_choke.h"
#include "worker_pool.h"

namespace engine {

// Rows beyond the window that a threaded context's ring holds, so that
// rows are converted while the rows before them wait for their halftoning.
inline constexpr std::int32_t kLinePipelineRows = 32;
// The halftoned rows a threaded context holds for the sink (line_pipeline.h).
// A lane hands the writer a whole pass at once when its last row comes in
// (about a millisecond of the colour layer on a detailed page); with room
// for a whole band of 64 rows the chains run on meanwhile instead of
// waiting for free rows.
inline constexpr std::int32_t kLineOutputRows = 2 * kLinePipelineRows;

// What converts rows through the colour stage: the context's own, and one
// more per extra worker when rows can be converted side by side.
struct RowConverter {
  std::unique_ptr<ColorStage> colorStage;
  std::unique_ptr<InkFront> inkFront;  // none for separation modes 5 and 6
  std::vector<std::uint8_t> greyRow;   // the grey copy of a White Only row
};

struct LineContext {
  std::unique_ptr<ColorStage> colorStage;
  std::unique_ptr<Halftoner> halftoner;
  std::unique_ptr<InkFront> inkFront;  // none for separation modes 5 and 6
  std::unique_ptr<WhiteChoke> choke;
  std::int32_t windowRows = 1;  // R
  std::int32_t ringRows = 1;    // rows of the window buffer: R, or R + kLinePipelineRows with workers
  std::int32_t writeIndex = 0;  // window row that receives the next converted row
  std::int32_t readIndex = 0;   // window row to halftone next; negative while the window fills
  std::unique_ptr<PlaneBuffer> window;  // R wide rows of 4 planes (K, Y, C, M), 5 with white
  std::unique_ptr<PlaneBuffer> output;  // byte rows of 4, 5, 6 or 8 planes: 1, or kLineOutputRows
  std::int32_t pageWidth = 0;
  std::int32_t lineWidth = 0;
  std::int32_t leftMargin = 0;
  std::int32_t rowBytes = 0;
  bool maskMode = false;   // a layer mask with white on: blank rows go through the colour stage too
  std::int32_t halftoneRow = 0;
  std::int64_t rowsEntered = 0;  // page rows that entered the window
  std::int32_t drainCount = 0;
  bool greyMode = false;   // White Only
  std::vector<std::uint8_t> greyRow;  // the grey copy of a White Only row
  // Workers 1 .. n - 1 of RunLineRows convert rows with these; none when
  // the colour stage reads side files row by row (those rows are converted
  // in order on the caller).
  std::vector<RowConverter> helpers;
  std::int32_t workers = 1;  // the workers the context was built for
  // The workers that take part in the next band: fewer while the machine is
  // busy (ActiveWorkersAfterBand, line_pipeline.h).
  std::int32_t activeWorkers = 1;
  // The queues that hold the layers' records for the caller in
  // RunLineRows, kept from band to band with their room.
  std::vector<std::unique_ptr<RecordQueue>> recordQueues;
};

// The sizes of a line: the page's pixels start at leftMargin of a line of
// lineWidth samples; halftoned rows hold rowBytes per plane.
struct LineGeometry {
  std::int32_t pageWidth = 0;
  std::int32_t lineWidth = 0;
  std::int32_t leftMargin = 0;
  std::int32_t rowBytes = 0;
};

// Builds the context and its parts for the job's layers from the session's
// working copy of the settings. Nothing, with the code in `error`, on
// failure; `error` is 0 on success.
// `workers` above 1 prepares RunLineRows (line_pipeline.h) for a pool of
// that many.
std::unique_ptr<LineContext> CreateLineContext(const ImgProcessSettings& settings, const JobLayers& layers,
                                               const LineGeometry& geometry, std::int32_t* error,
                                               std::int32_t workers = 1);

// Converts one page row (`rgb` holds pageWidth pixels, or is null for a
// blank row) into the window; `ready` tells whether a row was halftoned into
// the output row.
[[nodiscard]] std::int32_t ProcessLineRow(LineContext* context, const std::uint8_t* rgb, bool* ready,
                                          std::int32_t pageRow);

// Converts a page row (null for a blank row) into `target`, a window row,
// with worker `worker`'s converter (0: the context's own) and marks it
// blank or not, as ProcessLineRow does before the choke. A blank row
// outside mask mode is only marked.
[[nodiscard]] std::int32_t ConvertLineRowOn(LineContext* context, std::int32_t worker, const std::uint8_t* rgb,
                                            PlaneRow& target, std::int32_t pageRow);

// Page end: the rows still in the window come out one per drain step.
// `done` is set when no row is left; `ready` when the step halftoned a row
// into the output row (a page shorter than the choke radius has steps that
// only move the window on).
[[nodiscard]] std::int32_t StartDrain(LineContext* context, bool* done);
[[nodiscard]] std::int32_t DrainStep(LineContext* context, bool* done, bool* ready);

// The output row, or null without a context.
const PlaneRow* HalftonedRow(const LineContext* context);

}  // namespace engine
