// The session behind the engine's four entries.
#include "img_process_session.h"

#include <new>

#include "auto_setting.h"
#include "pin_dot_file.h"

namespace engine {
namespace {

void Keep(std::int32_t& result, std::int32_t code) {
  if (code < 0) result = code;
}

// The path fields come from the caller's block, where a full field need not
// hold a terminator; the parts read them as strings.
void TerminatePathFields(ImgProcessSettings& s) {
  for (char* field : {s.layerMaskPath, s.calibrationPath, s.grayPath, s.lutPath, s.improvePath, s.transparencyPath})
    field[sizeof s.lutPath - 1] = 0;
}

std::int32_t InitImgProcessSession(ImgProcessSession& s) {
  s.working = s.settings;
  TerminatePathFields(s.working);
  ClearMultiLevelForHighlight(s.working);
  s.whiteLayerOn = s.working.white.whiteOn != 0;
  s.highlightLayerOn = s.working.white.highlightLevel > 0;
  s.multiLevelWhite = s.whiteLayerOn && s.working.white.whiteMultiLevel != 0;
  s.dumpDotCounts = s.job.dotCountDump != 0;
  if (s.working.autoDataFiles) return ApplyAutoSetting(&s.working);
  return 0;
}

std::int32_t CreateSessionWriters(ImgProcessSession& s, intptr_t user, PrintDataWriteFn write) {
  PrintDataWriterConfig config{user, write, s.job.debugCopy, s.job.doublePrintVariant, s.job.rowCountVariant};
  std::int32_t code = 0;
  config.stream = s.whiteLayerOn ? 1 : 0;
  config.kind = 0;
  config.multiPass = s.job.multiPass;
  if (!(s.colorWriter = CreatePrintDataWriter(config, &code))) return code;
  if (!s.whiteLayerOn) return 0;
  config.multiPass = 0;
  config.stream = 0;
  config.kind = 1;
  if (!(s.whiteWriter = CreatePrintDataWriter(config, &code))) return code;
  if (!s.highlightBuilt()) return 0;
  config.stream = 2;
  config.kind = 2;
  if (!(s.highlightWriter = CreatePrintDataWriter(config, &code))) return code;
  return 0;
}

std::int32_t BuildSessionParts(ImgProcessSession& s, intptr_t user, PrintDataWriteFn write) {
  const std::int64_t lineWidth = std::int64_t{s.pageWidth} + kLineMarginDots;
  const std::int32_t rowBytes = RowBytes(lineWidth);
  if (s.pageWidth <= 0 || rowBytes <= 0) return kSessionNarrowBand;
  std::int32_t code = 0;
  s.lineContext = CreateLineContext(s.working, s.pageWidth, static_cast<std::int32_t>(lineWidth), kLeftMarginDots,
                                    rowBytes, &code);
  if (!s.lineContext) return code;
  if ((code = CreateSessionWriters(s, user, write)) < 0) return code;
  return CreateSessionPassBuffers(s.job, s.working, s.pageWidth, s.colorWriter.get(), s.whiteWriter.get(),
                                  s.highlightWriter.get(), &s.passes);
}

// Hands the line context's output row to every present layer's pass buffer.
std::int32_t PushHalftonedRow(ImgProcessSession& s) {
  const PlaneRow* row = HalftonedRow(s.lineContext.get());
  if (const std::int32_t code = PushRows(s.passes.color.get(), row); code < 0) return code;
  if (!s.whiteLayerOn) return 0;
  if (const std::int32_t code = PushRows(s.passes.white.get(), row); code < 0) return code;
  if (!s.highlightPresent()) return 0;
  return PushRows(s.passes.highlight.get(), row);
}

std::int32_t DrainLineWindow(ImgProcessSession& s) {
  bool done = false;
  if (const std::int32_t code = StartDrain(s.lineContext.get(), &done); code < 0) return code;
  while (!done) {
    bool ready = false;
    if (const std::int32_t code = DrainStep(s.lineContext.get(), &done, &ready); code < 0) return code;
    if (ready)
      if (const std::int32_t code = PushHalftonedRow(s); code < 0) return code;
  }
  return 0;
}

std::int32_t FlushLayers(ImgProcessSession& s) {
  if (const std::int32_t code = FlushPasses(s.passes.color.get()); code < 0) return code;
  if (!s.whiteLayerOn) return 0;
  if (const std::int32_t code = FlushPasses(s.passes.white.get()); code < 0) return code;
  if (!s.highlightPresent()) return 0;
  return FlushPasses(s.passes.highlight.get());
}

std::int32_t EndPageRecords(ImgProcessSession& s) {
  if (std::int32_t code = DrainLineWindow(s); code < 0) return code;
  if (std::int32_t code = FlushLayers(s); code < 0) return code;
  if (std::int32_t code = EndLayers(s.colorWriter.get(), s.whiteWriter.get(), s.highlightWriter.get(),
                                    s.whiteLayerOn, s.highlightPresent());
      code < 0)
    return code;
  if (s.whiteLayerOn) {
    if (s.highlightPresent())
      if (std::int32_t code = SendEndOfStream(s.highlightWriter.get()); code < 0) return code;
    if (std::int32_t code = SendEndOfStream(s.colorWriter.get()); code < 0) return code;
    WriteWhiteDotCount(s.whiteWriter.get(), PassDots(s.passes.white.get()),
                       s.highlightPresent() ? PassDots(s.passes.highlight.get()) : std::span<const DotTable>{},
                       s.multiLevelWhite);
  } else {
    WriteZeroWhiteDotCount(s.colorWriter.get());
  }
  return WriteColorDotCount(s.colorWriter.get(), PassDots(s.passes.color.get()));
}

}  // namespace

void ClearMultiLevelForHighlight(ImgProcessSettings& settings) {
  if (settings.white.whiteOn && settings.white.highlightLevel) settings.white.whiteMultiLevel = 0;
}

std::unique_ptr<ImgProcessSession> OpenSession(const ImgProcessJob& job, const ImgProcessSettings& settings,
                                               std::int32_t pageWidth, intptr_t user, PrintDataWriteFn write,
                                               std::int32_t* error) {
  *error = 0;
  std::unique_ptr<ImgProcessSession> s(new (std::nothrow) ImgProcessSession);
  if (!s) {
    *error = kSessionNoMemory;
    return nullptr;
  }
  s->job = job;
  s->settings = settings;
  s->pageWidth = pageWidth;
  std::int32_t code = InitImgProcessSession(*s);
  if (code >= 0) code = BuildSessionParts(*s, user, write);
  if (code >= 0 && !(s->lineContext && s->passes.color && (!s->whiteLayerOn || s->passes.white)))
    code = kSessionNoMemory;
  if (code >= 0 && s->settings.sideFileMode != 1) {
    // The header is written from the blocks as the caller gave them.
    code = WriteJobHeader(s->colorWriter.get(), s->job, s->settings);
    if (code >= 0 && s->whiteLayerOn) code = WriteJobHeader(s->whiteWriter.get(), s->job, s->settings);
    if (code >= 0 && s->highlightBuilt()) code = WriteJobHeader(s->highlightWriter.get(), s->job, s->settings);
  }
  if (code < 0) {
    *error = code;
    CloseSession(std::move(s));
    return nullptr;
  }
  return s;
}

std::int32_t ProcessBand(ImgProcessSession& s, const std::uint8_t* rgbRows, const BandInfo& band,
                         std::int32_t firstRow) {
  if (band.biHeight <= 0) return 0;
  std::int32_t code = 0;
  if (rgbRows && band.biWidth < s.pageWidth) {
    code = kSessionNarrowBand;  // its rows hold fewer pixels than the page converts
  } else {
    const std::size_t stride = (static_cast<std::size_t>(band.biWidth) * 3 + 3) & ~std::size_t{3};
    for (std::int32_t i = 0; i < band.biHeight && code >= 0; ++i) {
      const std::uint8_t* row = rgbRows ? rgbRows + static_cast<std::size_t>(i) * stride : nullptr;
      bool ready = false;
      // Page rows count modulo 2^32, as the caller's 32-bit row numbers do.
      const auto pageRow = static_cast<std::int32_t>(static_cast<std::uint32_t>(firstRow) + static_cast<std::uint32_t>(i));
      code = ProcessLineRow(s.lineContext.get(), row, &ready, pageRow);
      if (code >= 0 && ready) code = PushHalftonedRow(s);
    }
  }
  if (code < 0) s.failed = true;
  return code;
}

std::int32_t EndPage(ImgProcessSession& s) {
  if (s.failed) return 0;
  const std::int32_t result = EndPageRecords(s);
  if (s.dumpDotCounts) WritePinDotFile(PassDots(s.passes.color.get()));
  return result;
}

std::int32_t CloseSession(std::unique_ptr<ImgProcessSession> s) {
  if (!s) return kSessionBadClose;
  std::int32_t result = 0;
  if (!s->failed && s->colorWriter)
    result = WriteJobEnd(s->colorWriter.get(), s->whiteWriter.get(), s->highlightWriter.get());
  std::int32_t parts = 0;
  if (s->lineContext) Keep(parts, FreeLineContext(std::move(s->lineContext)));
  if (s->passes.color) Keep(parts, FreePassBuffer(std::move(s->passes.color)));
  if (s->passes.white) {
    Keep(parts, FreePassBuffer(std::move(s->passes.white)));
    Keep(parts, FreePrintDataWriter(std::move(s->whiteWriter)));
  }
  if (s->passes.highlight) {
    Keep(parts, FreePassBuffer(std::move(s->passes.highlight)));
    Keep(parts, FreePrintDataWriter(std::move(s->highlightWriter)));
  }
  if (s->colorWriter) Keep(parts, FreePrintDataWriter(std::move(s->colorWriter)));
  return parts < 0 ? parts : result;
}

}  // namespace engine
