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
#include <variant>

#include "dither_matrix.h"
#include "engine_codes/halftone_codes.h"
#include "error_diffusion.h"
#include "plane_buffer.h"

namespace engine {

inline constexpr std::int32_t kHalftoneDither = 0;
inline constexpr std::int32_t kHalftoneDiffusion = 1;

struct Halftoner {
  std::int32_t halftoneKind = kHalftoneDiffusion;
  std::variant<std::unique_ptr<DitherMatrixSet>, std::unique_ptr<ErrorDiffuser>> part;
  // Set at creation and after a reset; error diffusion clears it with every
  // inked line, so a run of blank lines resets the diffusion once.
  bool resetDone = true;
  std::int32_t whiteMultiLevel = 0;  // kept only for jobs with white
  bool highlightOn = false;          // kept only for jobs with white
};

// The halftoner of a session. halftoneType 0 is ordered dither (jobs
// without white only), 1 error diffusion with one state per input plane (4,
// or 5 with white). width is the line width in pixels. Nothing, with the
// code in `error`, on failure; `error` is 0 on success.
std::unique_ptr<Halftoner> CreateHalftoner(std::int32_t halftoneType, std::int32_t xResolutionIndex,
                                           std::int32_t yResolutionIndex, std::int32_t width,
                                           std::int32_t whiteFlag, std::int32_t whiteMultiLevel,
                                           std::int32_t highlightFlag, std::int32_t* error);

// Halftones one line. A blank input marks the output blank and writes
// nothing (error diffusion restarts from its seeded state, once per run of
// blank lines); otherwise the output is filled and marked not blank.
// rowIndex counts the lines given since the halftoner was built; only
// ordered dither uses it. Without a halftoner nothing happens and the
// result is 0.
std::int32_t HalftoneRow(Halftoner* halftoner, const PlaneRow* input, PlaneRow* output, std::int32_t rowIndex);

// Restarts the error diffusion unless it is already in its start state.
// 0, or kHalftoneBadReset without a halftoner.
std::int32_t ResetHalftoner(Halftoner* halftoner);

// 0, kHalftoneBadFree without a halftoner, or kDitherBadFree when a dither
// halftoner lost its set.
std::int32_t FreeHalftoner(std::unique_ptr<Halftoner> halftoner);

}  // namespace engine
