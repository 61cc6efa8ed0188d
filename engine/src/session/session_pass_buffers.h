// The pass buffers of a session: one per printed layer.
#pragma once

#include <cstdint>
#include <memory>

#include "job_layers.h"
#include "k315imgprcs2.h"
#include "pass_buffer.h"
#include "print_data_writer.h"
#include "session_plan.h"

namespace engine {

struct SessionPassBuffers {
  std::unique_ptr<PassBuffer> color;
  std::unique_ptr<PassBuffer> white;      // the white layer
  std::unique_ptr<PassBuffer> highlight;  // the highlight layer
};

// The writer of each layer; null for a layer the job does not print.
struct LayerWriters {
  PrintDataWriter* color = nullptr;
  PrintDataWriter* white = nullptr;
  PrintDataWriter* highlight = nullptr;
};

// Creates the colour pass buffer, then the white one and the highlight one
// for the layers that exist, each with its writer, for halftoned rows of
// RowBytes(pageWidth + kLineMarginDots) bytes per plane. `settings` is the
// session's working copy (multi-level white cleared under a highlight
// level); only the colour layer takes the job's multi-pass flag. Stops at
// the first failure and returns its code; what was built stays in `out`.
[[nodiscard]] std::int32_t CreateSessionPassBuffers(const ImgProcessJob& job, const ImgProcessSettings& settings,
                                                    const JobLayers& layers, std::int32_t pageWidth,
                                                    const LayerWriters& writers, SessionPassBuffers* out);

}  // namespace engine
