// The pass buffers of a session's layers.
#include "session_pass_buffers.h"

#include <algorithm>
#include <limits>

namespace engine {

std::int32_t RowBytes(std::int64_t pixels) {
  if (pixels <= 0) return 0;
  const std::int64_t bytes = ((pixels + 7) / 8 + 3) / 4 * 4;
  return bytes > std::numeric_limits<std::int32_t>::max() ? 0 : static_cast<std::int32_t>(bytes);
}

std::int32_t CreateSessionPassBuffers(const ImgProcessJob& job, const ImgProcessSettings& settings,
                                      std::int32_t pageWidth, PrintDataWriter* colorWriter,
                                      PrintDataWriter* whiteWriter, PrintDataWriter* highlightWriter,
                                      SessionPassBuffers* out) {
  PassBufferConfig config;
  config.yResolutionIndex = settings.yResolutionIndex;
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
  config.writer = colorWriter;
  out->color = CreatePassBuffer(config, &code);
  if (!out->color) return code;
  if (!settings.white.whiteOn) return 0;

  config.multiPass = 0;
  config.kind = print_data::LayerKind::White;
  config.writer = whiteWriter;
  out->white = CreatePassBuffer(config, &code);
  if (!out->white) return code;
  if (!settings.white.highlightLevel) return 0;

  config.kind = print_data::LayerKind::Highlight;
  config.writer = highlightWriter;
  out->highlight = CreatePassBuffer(config, &code);
  return out->highlight ? 0 : code;
}

}  // namespace engine
