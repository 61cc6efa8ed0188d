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

#include <array>
#include <cstdint>
#include <memory>
#include <variant>

#include "dither_matrix.h"
#include "engine_codes/halftone_codes.h"
#include "error_diffusion.h"
#include "job_layers.h"
#include "plane_buffer.h"
#include "white_phase_counters.h"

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
  // Error diffusion runs the colour planes K, Y, C, M side by side as one
  // chain (fastest on one thread) instead of one chain per plane (more
  // chains for more threads). The dots are the same either way.
  bool groupColourPlanes = false;
};

// Whether a session of `threads` threads groups the colour planes: with few
// threads the group's single chain is the fastest road, with many the
// planes' own chains keep the threads busy.
bool GroupColourPlanes(std::int32_t threads);

struct Halftoner {
  HalftonerOptions options;
  std::variant<std::unique_ptr<DitherMatrixSet>, std::unique_ptr<ErrorDiffuser>> part;
  // Set at creation and after a reset; error diffusion clears it with every
  // inked line, so a run of blank lines resets the diffusion once.
  bool resetDone = true;
};

// One line prepared for halftoning on the session's thread (PrepareLine),
// so that its chains can then run on any thread.
struct PreparedLine {
  std::int32_t code = 0;      // 0, or HalftoneRow's code for the line (nothing was drawn)
  bool blank = false;         // the output is blank; nothing runs but a reset
  bool reset = false;         // blank, and the diffusion restarts (the first of a run of blank lines)
  std::int32_t rowIndex = 0;  // ordered dither's row number
  std::array<std::int32_t, kMaxDiffusionPlanes> starts{};  // the threshold starts, by plane
  std::uint32_t randomBefore = 0;  // the session thread's generator before the starts were drawn
  PhaseSteps phases{};             // the five-level white's steps the line took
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

// Lines split into chains that run side by side: each plane of error
// diffusion (with grouped colour planes: the colour planes, then the white
// plane), or the whole line for ordered dither (one chain). A chain runs its
// lines in order on one thread at a time; chains never share state.
std::int32_t HalftoneChains(const Halftoner* halftoner);
// Whether a chain reads the white plane (after the choke): error
// diffusion's white plane, or ordered dither's one chain.
bool ChainReadsWhite(const Halftoner* halftoner, std::int32_t chain);

// HalftoneRow split in two, with the same results and the same draws of the
// calling thread's generator. PrepareLine runs on the session's thread, line
// after line, before any chain of the line: HalftoneRow's checks on the
// shapes of `input` and `output` (their samples are not read; `blank` tells
// whether the input is blank), then the reset of a blank line, or the
// threshold starts drawn plane by plane. The code is kept in line->code too;
// a failing line draws nothing.
[[nodiscard]] std::int32_t PrepareLine(Halftoner* halftoner, const PlaneRow& input, bool blank,
                                       const PlaneRow& output, std::int32_t rowIndex, PreparedLine* line);
// One chain of a prepared line, on any thread; the line's output is marked
// blank or not by the caller. 0, or ordered dither's code.
[[nodiscard]] std::int32_t HalftoneChain(Halftoner* halftoner, std::int32_t chain, const PlaneRow& input,
                                         PlaneRow& output, PreparedLine& line);
// Takes back a prepared line that will not be used (a later step failed), on
// the thread that prepared it: the generator goes back to where it stood
// before the line, and the phase steps of its five-level white are given
// back. Lines taken back last to first leave the engine as if they had
// never been prepared.
void TakeBackLine(const PreparedLine& line);

// Error diffusion's colour planes grouped or each on its own from the next
// line on (RegroupErrorDiffuser); the dots are the same either way, the
// chains (HalftoneChains) follow. Nothing for ordered dither.
void SetColourGrouping(Halftoner* halftoner, bool grouped);

// Restarts the error diffusion unless it is already in its start state.
// 0, or kHalftoneBadReset without a halftoner.
[[nodiscard]] std::int32_t ResetHalftoner(Halftoner* halftoner);

}  // namespace engine
