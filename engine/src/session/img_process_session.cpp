// The session behind the engine's four entries.
#include "img_process_session.h"

#include <array>

#include "engine_threads.h"
#include "line_pipeline.h"
#include "pin_dot_file.h"

namespace engine {
namespace {

// Takes one page from the caller's blocks to the finished print data. OpenSession plans the job,
// builds the line context, the writers and the pass buffers, and sends the headers; ProcessBand
// runs rows through the line context with the pass buffers as lanes, and EndPage drains and
// flushes what is left before the end records. CloseSession ends the job and closes the writers.
// The steps share `failure`, which stops later output once a band fails, and `pageEnded`, without
// which the close leaves the debug copy unfinished.
void Keep(std::int32_t& result, std::int32_t code) {
  if (code < 0) result = code;
}

// One config is edited between the creations, so a field set for one writer carries over to the
// next: all of them get the same debug file, and multiPass, cleared after the colour writer, stays
// 0 for white and highlight.
void CreateSessionWriters(ImgProcessSession& s, intptr_t user, PrintDataWriteFn write) {
  const SessionPlan& p = s.plan;
  PrintDataWriterConfig config{user, write, p.job.debugCopy, p.job.doublePrintVariant, p.job.rowCountVariant};
  if (p.job.debugCopy == 1) {
    s.debugCopy = std::make_unique<DebugCopy>();
    s.debugCopy->Start();  // for a job without a header; every header step starts it again
    // A raw pointer: the session owns the copy and declares it before the writers, so it is
    // destroyed after them.
    config.debugFile = s.debugCopy.get();
  }
  // With white the colour layer waits on stream 1 while the white layer goes
  // first on stream 0; the highlight layer waits on stream 2.
  config.stream = p.layers.white ? 1 : 0;
  config.kind = 0;
  config.multiPass = p.job.multiPass;
  s.colorWriter = CreatePrintDataWriter(config);
  if (!p.layers.white) return;
  config.multiPass = 0;
  config.stream = 0;
  config.kind = 1;
  s.whiteWriter = CreatePrintDataWriter(config);
  if (!p.layers.highlight) return;
  config.stream = 2;
  config.kind = 2;
  s.highlightWriter = CreatePrintDataWriter(config);
}

// The order matters: the line context is sized by the pool's worker count, and the pass buffers
// take raw pointers to writers that must exist by then. If the line context fails there is no
// colour writer yet, so the close sends no job end.
[[nodiscard]] std::int32_t BuildSessionParts(ImgProcessSession& s, intptr_t user, PrintDataWriteFn write) {
  const SessionPlan& p = s.plan;
  std::int32_t code = 0;
  s.workers = CreateWorkerPool(EngineThreadCount());
  s.lineContext = CreateLineContext(p.working, p.layers, p.line, &code, WorkerCount(s.workers.get()));
  if (!s.lineContext) return code;
  CreateSessionWriters(s, user, write);
  return CreateSessionPassBuffers(p.job, p.working, p.layers, p.line.pageWidth,
                                  {s.colorWriter.get(), s.whiteWriter.get(), s.highlightWriter.get()}, &s.passes);
}

// The header of every writer, from the blocks as the caller gave them; the
// first failing writer stops it.
[[nodiscard]] std::int32_t WriteHeaders(ImgProcessSession& s) {
  for (PrintDataWriter* w : {s.colorWriter.get(), s.whiteWriter.get(), s.highlightWriter.get()})
    if (w)
      if (const std::int32_t code = WriteJobHeader(w, s.plan.job, s.plan.settings); code < 0) return code;
  return 0;
}

// Hands the line context's output row to every layer's pass buffer.
[[nodiscard]] std::int32_t PushRow(ImgProcessSession& s, const PlaneRow* row) {
  for (PassBuffer* layer : {s.passes.color.get(), s.passes.white.get(), s.passes.highlight.get()})
    if (layer)
      if (const std::int32_t code = PushRows(layer, row); code < 0) return code;
  return 0;
}

// `done` is tested only at the top of the loop, so a step that reports done and ready together
// still gets its row pushed. StartDrain may set `done` at once, and then no step runs.
[[nodiscard]] std::int32_t DrainLineWindow(ImgProcessSession& s) {
  bool done = false;
  if (const std::int32_t code = StartDrain(s.lineContext.get(), &done); code < 0) return code;
  while (!done) {
    bool ready = false;
    if (const std::int32_t code = DrainStep(s.lineContext.get(), &done, &ready); code < 0) return code;
    if (ready)
      if (const std::int32_t code = PushRow(s, HalftonedRow(s.lineContext.get())); code < 0) return code;
  }
  return 0;
}

[[nodiscard]] std::int32_t FlushLayers(ImgProcessSession& s) {
  for (PassBuffer* layer : {s.passes.color.get(), s.passes.white.get(), s.passes.highlight.get()})
    if (layer)
      if (const std::int32_t code = FlushPasses(layer); code < 0) return code;
  return 0;
}

// Draining comes first because it still pushes rows into the pass buffers; flushing before it
// would leave those rows behind. The layers are ended only after both, and the dot counts follow
// last.
[[nodiscard]] std::int32_t EndPageRecords(ImgProcessSession& s) {
  const JobLayers& layers = s.plan.layers;
  if (std::int32_t code = DrainLineWindow(s); code < 0) return code;
  if (std::int32_t code = FlushLayers(s); code < 0) return code;
  if (std::int32_t code =
          EndLayers(s.colorWriter.get(), s.whiteWriter.get(), s.highlightWriter.get(), layers.white, layers.highlight);
      code < 0)
    return code;
  // With white, the waiting streams are ended here, highlight (2) before colour (1); the white
  // writer on stream 0 gets no such call and carries the white counts instead.
  if (layers.white) {
    if (layers.highlight)
      if (std::int32_t code = SendEndOfStream(s.highlightWriter.get()); code < 0) return code;
    if (std::int32_t code = SendEndOfStream(s.colorWriter.get()); code < 0) return code;
    // Without a highlight layer its pass buffer is null, so an empty span stands in for its
    // counts.
    if (std::int32_t code =
            WriteWhiteDotCount(s.whiteWriter.get(), PassDots(s.passes.white.get()),
                               layers.highlight ? PassDots(s.passes.highlight.get()) : std::span<const DotTable>{},
                               layers.multiLevelWhite);
        code < 0)
      return code;
  } else {
    if (std::int32_t code = WriteZeroWhiteDotCount(s.colorWriter.get()); code < 0) return code;
  }
  return WriteColorDotCount(s.colorWriter.get(), PassDots(s.passes.color.get()));
}

}  // namespace

std::unique_ptr<ImgProcessSession> OpenSession(const ImgProcessJob& job, const ImgProcessSettings& settings,
                                               std::int32_t pageWidth, intptr_t user, PrintDataWriteFn write,
                                               std::int32_t* error) {
  *error = 0;
  auto s = std::make_unique<ImgProcessSession>();
  std::int32_t code = PlanSession(job, settings, pageWidth, &s->plan);
  if (code >= 0) code = BuildSessionParts(*s, user, write);
  if (code >= 0 && s->plan.writeHeader) code = WriteHeaders(*s);
  // `failure` is still 0 here, which lets CloseSession write the job end if the colour writer
  // exists. Its own result is dropped so that `error` keeps the code that stopped the opening.
  if (code < 0) {
    *error = code;
    // The caller may have received part of the header: the job end closes it.
    (void)CloseSession(std::move(s));
    return nullptr;
  }
  return s;
}

std::int32_t ProcessBand(ImgProcessSession& s, const std::uint8_t* rgbRows, const BandInfo& band,
                         std::int32_t firstRow) {
  if (s.failed()) return s.failure;
  if (band.biHeight <= 0) return 0;
  std::int32_t code = 0;
  // Width matters only when there are pixels to read: a null `rgbRows` passes with a narrower
  // band.
  if (rgbRows && band.biWidth < s.plan.line.pageWidth) {
    code = kSessionNarrowBand;  // its rows hold fewer pixels than the page converts
  } else {
    // Rows are padded to four bytes: 5 pixels take 15 bytes and a stride of 16. The band's width
    // counts here, not the page's, so a wider band still steps to the right row.
    const std::size_t stride = (static_cast<std::size_t>(band.biWidth) * 3 + 3) & ~std::size_t{3};
    std::array<LineLane, kMaxLineLanes> lanes;
    std::size_t count = 0;
    // Packs the existing layers to the front in the order colour, white, highlight, so the span
    // has no empty lanes.
    for (const LineLane lane : {LineLane{s.passes.color.get(), s.colorWriter.get()},
                                LineLane{s.passes.white.get(), s.whiteWriter.get()},
                                LineLane{s.passes.highlight.get(), s.highlightWriter.get()}})
      if (lane.buffer) lanes[count++] = lane;
    const std::span<const LineLane> layers(lanes.data(), count);
    code = s.workers ? RunLineRows(s.lineContext.get(), rgbRows, stride, band.biHeight, firstRow, s.workers.get(), layers)
                     : RunLineRowsInOrder(s.lineContext.get(), rgbRows, stride, band.biHeight, firstRow, layers);
  }
  // Called for success too, since FailSession ignores codes of 0 and above; a band refused as too
  // narrow also fails the session.
  FailSession(s, code);
  return code;
}

// The first failure sticks: -4 followed by -7 leaves -4.
void FailSession(ImgProcessSession& s, std::int32_t code) {
  if (code < 0 && !s.failed()) s.failure = code;
}

// A negative result is returned but not stored in `failure`, so the close still writes a job end,
// while `pageEnded` stays false.
std::int32_t EndPage(ImgProcessSession& s) {
  if (s.failed()) return 0;
  const std::int32_t result = EndPageRecords(s);
  s.pageEnded = result >= 0;
  // A page the spool refused keeps the last dot-count file.
  if (s.plan.dumpDotCounts && s.pageEnded) WritePinDotFile(PassDots(s.passes.color.get()));
  return result;
}

std::int32_t CloseSession(std::unique_ptr<ImgProcessSession> s) {
  if (!s) return kSessionBadClose;
  std::int32_t result = 0;
  // The job end has to go out while the writers are still open, and it needs at least the colour
  // writer.
  if (!s->failed() && s->colorWriter)
    result = WriteJobEnd(s->colorWriter.get(), s->whiteWriter.get(), s->highlightWriter.get());
  std::int32_t writers = 0;
  // Each writer is closed even if the job end or an earlier close failed; Keep lets a later
  // negative code replace an earlier one, so -3 from white and -5 from colour give -5.
  for (const PrintDataWriter* w : {s->whiteWriter.get(), s->highlightWriter.get(), s->colorWriter.get()})
    if (w) Keep(writers, ClosePrintDataWriter(*w));
  // A failed, refused or unfinished job keeps the previous copy.
  if (s->debugCopy && !s->failed() && s->pageEnded && result >= 0 && writers >= 0) (void)s->debugCopy->Finish();
  return writers < 0 ? writers : result;
}

}  // namespace engine
