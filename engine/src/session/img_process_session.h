// The session behind the engine's four entries: one printed page.
//
// A session owns the line pipeline and, per printed layer (colour always;
// white with whiteOn; highlight with whiteOn and a highlight level), a pass
// buffer and a print-data writer. It is opened with the caller's two blocks,
// fed the page's bands from top to bottom, ended once and closed.
// Codes: the entries' own (SessionCode; kSessionNarrowBand for a band
// narrower than the page), and every part's code passed up unchanged.
#pragma once

#include <cstdint>
#include <memory>

#include "engine_codes/session_codes.h"
#include "k315imgprcs2.h"
#include "line_context.h"
#include "print_data_writer.h"
#include "session_pass_buffers.h"

namespace engine {


// Halftoned rows carry 32 blank dots on each side of the page.
inline constexpr std::int32_t kLeftMarginDots = 32;

struct ImgProcessSession {
  std::unique_ptr<LineContext> lineContext;
  SessionPassBuffers passes;  // colour, white, highlight
  std::unique_ptr<PrintDataWriter> colorWriter;
  std::unique_ptr<PrintDataWriter> whiteWriter;
  std::unique_ptr<PrintDataWriter> highlightWriter;
  bool whiteLayerOn = false;
  bool highlightLayerOn = false;  // counts only together with whiteLayerOn
  bool multiLevelWhite = false;
  bool dumpDotCounts = false;
  bool failed = false;
  std::int32_t pageWidth = 0;
  ImgProcessJob job{};                // as the caller gave it
  ImgProcessSettings settings{};      // as the caller gave it: the header is written from it
  ImgProcessSettings working{};       // adjusted copy the parts are built from

  // Rows go through the highlight layer only with a positive level.
  bool highlightPresent() const { return whiteLayerOn && highlightLayerOn; }
  // Its writer and pass buffer are built, and its header written, for any
  // level but 0, so that every part of the layer exists together.
  bool highlightBuilt() const { return whiteLayerOn && working.white.highlightLevel != 0; }
};

// A highlight level takes the white's second bit-plane, so multi-level white
// is switched off for processing when both are asked for.
void ClearMultiLevelForHighlight(ImgProcessSettings& settings);

std::unique_ptr<ImgProcessSession> OpenSession(const ImgProcessJob& job, const ImgProcessSettings& settings,
                                               std::int32_t pageWidth, intptr_t user, PrintDataWriteFn write,
                                               std::int32_t* error);
std::int32_t ProcessBand(ImgProcessSession& session, const std::uint8_t* rgbRows, const BandInfo& band,
                         std::int32_t firstRow);
std::int32_t EndPage(ImgProcessSession& session);
std::int32_t CloseSession(std::unique_ptr<ImgProcessSession> session);

}  // namespace engine
