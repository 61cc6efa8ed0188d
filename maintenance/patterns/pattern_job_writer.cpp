// The check patterns printed through the engine's writer and pass buffers.
#include "patterns/pattern_job_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "default_blocks.h"
#include "pass_buffer.h"
#include "plane_buffer.h"
#include "print_data_format.h"
#include "print_data_writer.h"
#include "session_pass_buffers.h"
#include "spool_capture.h"

namespace maint {
namespace {

using print_data::CommandCode;

// Turns a designed image into a finished print job taken from a spool. A PatternPrint holds the
// settings, the spool, the writers and the pass buffers, and three steps work on it in a fixed
// order: Open sets them up and writes the header and layer starts, PushImage feeds in the rows,
// and Close flushes the passes and writes the dot totals and job end. With white ink there are two
// writers and the white one carries the header. Where results are collected through Keep, the
// later writes still run after a failure and the last negative code is returned.
void Keep(std::int32_t& result, std::int32_t code) {
  if (code < 0) result = code;
}

// N is deduced from the array, so the cut follows the field's own size: at most N - 1 characters
// are kept, and the last byte stays zero from the memset even when the text is longer.
template <std::size_t N>
void CopyText(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

// CmdMediaColor: the medium's colour name as text.
std::int32_t WriteMediaColor(engine::PrintDataWriter& w, const char* name) {
  const std::size_t n = std::strlen(name);
  // An empty name gives no record at all and counts as success.
  if (n == 0) return 0;
  std::vector<std::uint8_t> record(print_data::kRecordHeadBytes + n);
  print_data::PutRecordHead(record.data(), CommandCode::CmdMediaColor, n);
  std::memcpy(record.data() + print_data::kRecordHeadBytes, name, n);
  return engine::SendRecord(w, record, kPatternMediaColorFailed);
}

// The header items in the engine's order, with the pattern's own preamble,
// media colour and white settings record.
std::int32_t WriteHeader(engine::PrintDataWriter& w, const CheckPatternSpec& spec, const ImgProcessJob& job,
                         const ImgProcessSettings& settings) {
  const WhiteSettings& white = settings.white;
  std::int32_t r = 0;
  Keep(r, engine::WritePreamble(w, spec.preambleBytes));
  // The two white flags go together: a colour-only job passes true and false, white ink mode 3
  // passes false and true, and the other white modes pass false twice.
  Keep(r, engine::WriteJobStart(w, job.jobLetterSet, white.whiteOn == 0, white.whiteOn && white.whiteInkMode == 3,
                                0, 0));
  Keep(r, engine::WriteResolutionRecord(w, settings.xResolutionIndex, settings.yResolutionIndex));
  Keep(r, engine::WritePrintModeRecord(w, job.printMode, job.uniDirectional, 0));
  Keep(r, engine::WriteDriverSettingsRecord(w, settings.improveLevel, settings.inkVolumeIndex, settings.printMode,
                                            job.settingsFlag, job.uniDirectional, settings.chromaLevel, 0));
  if (spec.whiteSettingsRecord)
    Keep(r, engine::WriteWhiteSettingsRecord(w, white, settings.keyColorOn, settings.keyColorRgb,
                                             settings.keyColorRadius));
  Keep(r, WriteMediaColor(w, spec.mediaColor));
  Keep(r, engine::WritePlatenRecord(w, job, settings.xResolutionIndex, settings.yResolutionIndex));
  Keep(r, engine::WriteTextRecord(w, static_cast<std::uint8_t>(CommandCode::CmdPlatenName), job.platenName));
  Keep(r, engine::WritePrintCountRecord(w, job.copies));
  Keep(r, engine::WriteTextRecord(w, static_cast<std::uint8_t>(CommandCode::CmdJobComment), job.jobComment));
  Keep(r, engine::WriteTextRecord(w, static_cast<std::uint8_t>(CommandCode::CmdJobName), job.documentName));
  Keep(r, engine::WriteBidiShiftRecord(w, job.bidiShift));
  Keep(r, engine::WriteHeadMoveModeRecord(w, job.headMoveMode));
  return r;
}

// The start of a writer's layer; a colour-only job first gets its empty
// white section.
std::int32_t StartLayer(engine::PrintDataWriter& w, bool colorOnly, std::int32_t compression) {
  std::int32_t r = 0;
  if (colorOnly) Keep(r, engine::WriteEmptyWhiteSection(w));
  Keep(r, engine::WriteLayerStart(&w, 0));
  Keep(r, engine::WriteCompressRecord(&w, compression));
  return r;
}

// Members are destroyed in reverse order, so the pass buffers go before the writers they were
// given, and the writers before the spool whose user pointer they were configured with. Keep that
// order when adding members.
struct PatternPrint {
  ImgProcessJob job = engine::testing::DefaultJob();
  ImgProcessSettings settings = engine::testing::DefaultSettings();
  engine::testing::SpoolCapture spool;
  std::unique_ptr<engine::PrintDataWriter> color, white;
  engine::SessionPassBuffers passes;
  bool whiteOn = false;
};

std::int32_t Open(PatternPrint& p, const CheckPatternSpec& spec, std::int32_t pageWidth) {
  CopyText(p.job.platenName, spec.platenName);
  CopyText(p.job.jobComment, spec.comment);
  CopyText(p.job.documentName, spec.jobName);
  p.whiteOn = spec.whiteInkMode != 0;
  // White has to be set before the pass buffers are created and the header is written, since both
  // take their values from p.settings.
  if (p.whiteOn) engine::testing::SetWhite(p.settings, spec.whiteInkMode, 0, 0);
  p.spool.setKeepCallData(false);

  engine::PrintDataWriterConfig config{p.spool.user(), engine::testing::SpoolCapture::callback()};
  // The colour writer takes stream 0 when it is alone, and stream 1 beside a white writer, which
  // then takes stream 0 with kind 1.
  config.stream = p.whiteOn ? 1 : 0;
  p.color = engine::CreatePrintDataWriter(config);
  if (p.whiteOn) {
    config.stream = 0;
    config.kind = 1;
    p.white = engine::CreatePrintDataWriter(config);
  }
  // A failure here returns at once instead of going through Keep, because PushImage works on these
  // buffers. In a colour-only job the white writer passed here is null.
  if (const std::int32_t code =
          engine::CreateSessionPassBuffers(p.job, p.settings, engine::LayersOf(p.settings), pageWidth,
                                           {p.color.get(), p.white.get(), nullptr}, &p.passes);
      code < 0)
    return code;
  engine::PrintDataWriter& main = p.whiteOn ? *p.white : *p.color;
  std::int32_t r = WriteHeader(main, spec, p.job, p.settings);
  Keep(r, StartLayer(*p.color, !p.whiteOn, p.job.compression));
  if (p.whiteOn) Keep(r, StartLayer(*p.white, false, p.job.compression));
  return r;
}

// Every image row as a halftoned row: 32 blank dots (4 bytes) on the left.
std::int32_t PushImage(PatternPrint& p, const PatternImage& image) {
  const std::int32_t rowBytes = engine::RowBytes(std::int64_t{image.width()} + engine::kLineMarginDots);
  // A colour-only job takes planes 0 to 3, so dots in the image's white plane neither reach the
  // row nor keep it from counting as blank.
  const std::int32_t planes = p.whiteOn ? kPatternPlanes : 4;
  auto buffer = engine::CreatePlaneBuffer(1, rowBytes, planes, false);
  if (!buffer) return kPatternNoRowMemory;
  engine::PlaneRow& row = buffer->row(0);
  for (std::int32_t y = 0; y < image.height(); ++y) {
    // One row object serves the whole image, so it is cleared first; the copy below does not touch
    // the margin bytes.
    row.clearPlanes();
    bool blank = true;
    for (int plane = 0; plane < planes; ++plane) {
      const auto bits = image.Row(plane, y);
      // Four bytes are 32 dots, so image dot 0 lands on row dot 32. An image 8400 dots wide has
      // 1050 bytes, which fill bytes 4 to 1053 of the row.
      std::copy(bits.begin(), bits.end(), row.bytePlane(plane) + 4);
      blank = blank && std::all_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b == 0; });
    }
    row.setBlank(blank);
    if (const std::int32_t code = engine::PushRows(p.passes.color.get(), &row); code < 0) return code;
    if (p.whiteOn)
      if (const std::int32_t code = engine::PushRows(p.passes.white.get(), &row); code < 0) return code;
  }
  return 0;
}

// Page end and job end, as the session ends a page and closes.
std::int32_t Close(PatternPrint& p) {
  // Both passes are flushed before the layers end, and the dot totals are read from the passes
  // after that, once all rows have gone through.
  if (std::int32_t code = engine::FlushPasses(p.passes.color.get()); code < 0) return code;
  if (p.whiteOn)
    if (std::int32_t code = engine::FlushPasses(p.passes.white.get()); code < 0) return code;
  if (std::int32_t code = engine::EndLayers(p.color.get(), p.white.get(), nullptr, p.whiteOn, false); code < 0)
    return code;
  std::int32_t r = 0;
  if (p.whiteOn) {
    Keep(r, engine::SendEndOfStream(p.color.get()));
    Keep(r, engine::WriteWhiteDotCount(p.white.get(), engine::PassDots(p.passes.white.get()), {}, false));
  } else {
    Keep(r, engine::WriteZeroWhiteDotCount(p.color.get()));
  }
  Keep(r, engine::WriteColorDotCount(p.color.get(), engine::PassDots(p.passes.color.get())));
  Keep(r, engine::WriteJobEnd(p.color.get(), p.white.get(), nullptr));
  if (p.whiteOn) Keep(r, engine::ClosePrintDataWriter(*p.white));
  Keep(r, engine::ClosePrintDataWriter(*p.color));
  return r;
}

}  // namespace

std::int32_t PrintPatternJob(const CheckPatternSpec& spec, const PatternImage& image, std::vector<std::uint8_t>* job) {
  PatternPrint p;
  std::int32_t code = Open(p, spec, image.width());
  if (code >= 0) code = PushImage(p, image);
  if (code >= 0) code = Close(p);
  // On failure the caller's vector is left as it was; it is replaced only after Close has
  // succeeded.
  if (code < 0) return code;
  *job = p.spool.job();
  return 0;
}

}  // namespace maint
