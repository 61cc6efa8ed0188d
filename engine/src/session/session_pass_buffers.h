// The pass buffers of a session: one per printed layer.
#pragma once

#include <cstdint>
#include <memory>

#include "k315imgprcs2.h"
#include "pass_buffer.h"
#include "print_data_writer.h"

namespace engine {

// Bytes of a halftoned plane row of `pixels` dots: one bit per dot, rounded
// up to whole 32-bit words. 0 for no pixels or a row beyond every buffer.
std::int32_t RowBytes(std::int64_t pixels);

// Dots added to the page width for a halftoned row: 32 blank dots each side.
inline constexpr std::int32_t kLineMarginDots = 64;

struct SessionPassBuffers {
  std::unique_ptr<PassBuffer> color;
  std::unique_ptr<PassBuffer> white;      // white on
  std::unique_ptr<PassBuffer> highlight;  // white on and a highlight level
};

// Creates the colour pass buffer, then the white one (white on), then the
// highlight one (white on and highlightLevel non-zero), each with its
// writer, for halftoned rows of RowBytes(pageWidth + 64) bytes per plane.
// `settings` is the session's working copy (multi-level white cleared when
// a highlight level is set); only the colour layer takes the job's
// multi-pass flag. Stops at the first failure and returns its code; what
// was built stays in `out`.
std::int32_t CreateSessionPassBuffers(const ImgProcessJob& job, const ImgProcessSettings& settings,
                                      std::int32_t pageWidth, PrintDataWriter* colorWriter,
                                      PrintDataWriter* whiteWriter, PrintDataWriter* highlightWriter,
                                      SessionPassBuffers* out);

}  // namespace engine
