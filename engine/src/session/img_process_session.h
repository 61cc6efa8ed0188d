// The session behind the engine's four entries: one printed page.
//
// A session owns the line pipeline and, per printed layer (colour always;
// white with whiteOn; highlight with whiteOn and a highlight level), a pass
// buffer and a print-data writer, all built from the plan of the caller's
// two blocks. It is opened, fed the page's bands from top to bottom, ended
// once and closed. A band that fails fails the session for good: later
// bands return the same code and send nothing, the page end does nothing
// and the close writes no job end.
// Codes: the entries' own (SessionCode; kSessionNarrowBand for a band
// narrower than the page), and every part's code passed up unchanged.
#pragma once

#include <cstdint>
#include <memory>

#include "debug_copy.h"
#include "engine_codes/session_codes.h"
#include "k315imgprcs2.h"
#include "line_context.h"
#include "print_data_writer.h"
#include "session_pass_buffers.h"
#include "session_plan.h"
#include "worker_pool.h"

namespace engine {

struct ImgProcessSession {
  SessionPlan plan;
  // The session's worker threads (EngineThreadCount in all, the caller
  // included); none with one thread, which runs every band row by row.
  std::unique_ptr<WorkerPool> workers;
  std::unique_ptr<DebugCopy> debugCopy;  // with the job's debugCopy 1: shared by the writers
  std::unique_ptr<LineContext> lineContext;
  std::unique_ptr<PrintDataWriter> colorWriter;
  std::unique_ptr<PrintDataWriter> whiteWriter;      // the white layer
  std::unique_ptr<PrintDataWriter> highlightWriter;  // the highlight layer
  SessionPassBuffers passes;
  std::int32_t failure = 0;  // the first failing band's code; 0 while none failed
  bool pageEnded = false;    // the page end was written whole

  bool failed() const { return failure < 0; }
};

// Plans the session, builds its parts and writes the job header. Nothing,
// with the code in `error`, on failure; a session whose colour writer was
// built sends its job end first (the caller has received a partial header).
std::unique_ptr<ImgProcessSession> OpenSession(const ImgProcessJob& job, const ImgProcessSettings& settings,
                                               std::int32_t pageWidth, intptr_t user, PrintDataWriteFn write,
                                               std::int32_t* error);
// One band; after a failure it returns that failure's code without output.
[[nodiscard]] std::int32_t ProcessBand(ImgProcessSession& session, const std::uint8_t* rgbRows, const BandInfo& band,
                                       std::int32_t firstRow);
// Fails the session with `code` unless it failed before.
void FailSession(ImgProcessSession& session, std::int32_t code);
// The page end: 0 and nothing at all after a failure. The dot-count file
// is written only after a page end that went through whole.
[[nodiscard]] std::int32_t EndPage(ImgProcessSession& session);
// The job end (none after a failure), then the writers' last words; the
// session is freed. The last negative code of the writers in the order
// white, highlight, colour, else the job end's. The debug copy takes its
// name only when the page ended and the job closes without a failure.
[[nodiscard]] std::int32_t CloseSession(std::unique_ptr<ImgProcessSession> session);

}  // namespace engine
