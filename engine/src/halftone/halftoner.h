// The halftoning front: turns one line of 16-bit ink planes into dot planes
// of one bit per dot, by ordered dither or error diffusion.
//
// Input: a wide row of 4 planes (K, Y, C, M) or 5 with white (W); 0 is no
// ink, 65280 full ink. Output: a byte row the line context builds with
//   4 planes K, Y, C, M                    without white,
//   5 planes K, Y, C, M, W                 with white,
//   6 planes K, Y, C, M, W, W2             with white and a highlight layer,
//   8 planes K, Y, C, M, W1, W2, W3, W4    with multi-level white;
// (width + 7) / 8 bytes per plane are written, first pixel in bit 7.
// Codes: HalftoneCode.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "dither_matrix.h"
#include "engine_codes/halftone_codes.h"
#include "error_diffusion.h"
#include "job_layers.h"
#include "plane_buffer.h"
#include "white_phase_counters.h"
#include "worker_pool.h"

namespace engine {

// The method of the settings' halftoneType: 0 ordered dither, 1 error
// diffusion; any other value is refused at creation.
enum class HalftoneMethod { kDither, kDiffusion, kUnknown };
HalftoneMethod HalftoneMethodOf(std::int32_t halftoneType);

// How the white plane is halftoned, and so the output planes: K, Y, C, M,
// then W (one bit-plane), W and W2 (three levels, W2 the highlight layer) or
// four white bit-planes (five levels).
enum class WhiteHalftone { kNone, kSingle, kHighlight, kMultiLevel };
WhiteHalftone WhiteHalftoneOf(const JobLayers& layers);
// The output planes of a white layout: 4, 5, 6 or 8.
std::int32_t OutputPlaneCount(WhiteHalftone white);

struct HalftonerOptions {
  HalftoneMethod method = HalftoneMethod::kDiffusion;
  std::int32_t yResolutionIndex = 0;  // picks the dither screens
  std::int32_t width = 0;             // line width in pixels
  WhiteHalftone white = WhiteHalftone::kNone;
};

struct Halftoner {
  HalftonerOptions options;
  std::variant<std::unique_ptr<DitherMatrixSet>, std::unique_ptr<ErrorDiffuser>> part;
  // Set at creation and after a reset; error diffusion clears it with every
  // inked line, so a run of blank lines resets the diffusion once.
  bool resetDone = true;
  // HalftoneRows' random starts, one line of planes per row.
  std::vector<std::array<std::int32_t, kMaxDiffusionPlanes>> starts;
  // Per line of HalftoneRows: the caller's generator before the line's
  // starts were drawn, and the phase steps its five-level white took.
  struct LineDraw {
    std::uint32_t randomBefore = 0;
    PhaseSteps phases{};
  };
  std::vector<LineDraw> draws;
  std::int32_t drawnLines = 0;  // lines of the last HalftoneRows
};

// The halftoner of a session: ordered dither (jobs without white only), or
// error diffusion with one state per input plane (4, or 5 with white).
// Nothing, with the code in `error`, for an unknown method, dither with
// white, or a set or state that cannot be built; `error` is 0 on success.
[[nodiscard]] std::unique_ptr<Halftoner> CreateHalftoner(const HalftonerOptions& options, std::int32_t* error);

// Halftones one line. A blank input marks the output blank and writes
// nothing (error diffusion restarts from its seeded state, once per run of
// blank lines); otherwise the output is filled and marked not blank.
// rowIndex counts the lines given since the halftoner was built; only
// ordered dither uses it. Without a halftoner nothing happens and the
// result is 0.
[[nodiscard]] std::int32_t HalftoneRow(Halftoner* halftoner, const PlaneRow* input, PlaneRow* output,
                                       std::int32_t rowIndex);

// Halftones lines in order with the same result as HalftoneRow on each of
// them one after the other (line j is number firstRowIndex + j): the random
// starts of error diffusion are drawn on the calling thread line by line in
// plane order, then each plane runs through all lines as one task of the
// pool, so planes run side by side. Ordered dither runs on the caller.
// *done counts the lines halftoned into outputs[0 ..]; a failure stops
// before the line it names, as HalftoneRow's code for that line.
[[nodiscard]] std::int32_t HalftoneRows(Halftoner* halftoner, std::span<const PlaneRow* const> inputs,
                                        std::span<PlaneRow* const> outputs, std::int32_t firstRowIndex,
                                        WorkerPool* pool, std::int32_t* done);

// Drops lines `kept` .. of the last HalftoneRows, whose rows will not be
// used (a later step failed): the calling thread's generator goes back to
// where it stood before line `kept` drew its starts, and the phase steps of
// the dropped lines are given back, so the engine is left as halftoning the
// lines before `kept` one by one would leave it. Call it on the thread that
// ran HalftoneRows, before anything else draws.
void DropHalftonedRows(Halftoner* halftoner, std::int32_t kept);

// Restarts the error diffusion unless it is already in its start state.
// 0, or kHalftoneBadReset without a halftoner.
[[nodiscard]] std::int32_t ResetHalftoner(Halftoner* halftoner);

}  // namespace engine
