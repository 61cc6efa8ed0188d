// The pass buffers of a session's layers.
#include "session_pass_buffers.h"

#include <algorithm>

namespace engine {

// Builds the pass buffers of a session from one config that is filled once and then adjusted per
// layer. Colour comes first, white next and highlight last, so highlight is reached only when
// white is printed too.
std::int32_t CreateSessionPassBuffers(const ImgProcessJob& job, const ImgProcessSettings& settings,
                                      const JobLayers& layers, std::int32_t pageWidth, const LayerWriters& writers,
                                      SessionPassBuffers* out) {
  PassBufferConfig config;
  config.yResolutionIndex = settings.yResolutionIndex;
  // The margins are added before rounding to 32-bit words: a page of 100 pixels gives 164 dots,
  // which need 21 bytes and take 24.
  config.rowBytes = RowBytes(std::int64_t{pageWidth} + kLineMarginDots);
  config.compression = job.compression;
  config.headMoveMode = job.headMoveMode;
  config.bidiShift = job.bidiShift;
  config.compressionThreshold = job.compressionThreshold;
  config.customFeeds = settings.customFeeds;
  std::copy(std::begin(settings.feedTable), std::end(settings.feedTable), config.feedTable.begin());
  config.white = settings.white;

  std::int32_t code = 0;
  config.kind = print_data::LayerKind::Color;
  config.multiPass = job.multiPass;
  config.writer = writers.color;
  out->color = CreatePassBuffer(config, &code);
  if (!out->color) return code;
  if (!layers.white) return 0;

  // The config is reused, so this clears the flag for the highlight buffer as well.
  config.multiPass = 0;
  config.kind = print_data::LayerKind::White;
  config.writer = writers.white;
  out->white = CreatePassBuffer(config, &code);
  if (!out->white) return code;
  if (!layers.highlight) return 0;

  config.kind = print_data::LayerKind::Highlight;
  config.writer = writers.highlight;
  out->highlight = CreatePassBuffer(config, &code);
  return out->highlight ? 0 : code;
}

}  // namespace engine
