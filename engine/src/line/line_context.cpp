// The line pipeline: colour stage, line window, white choke and halftoning.
#include "line_context.h"

#include <algorithm>
#include <limits>

#include "engine_codes/session_codes.h"

namespace engine {
namespace {

// Choke radius that sets the window delay; 0 for no delay.
std::int32_t WindowRadius(const WhiteSettings& w) {
  if (!w.whiteOn || !(w.chokeWidthX > 0 || w.chokeWidthY != 0)) return 0;
  return std::max({w.chokeWidthX, w.chokeWidthY, 0});
}

// Another worker's converter: the context's tables shared, its own row
// state.
[[nodiscard]] std::int32_t CreateConverter(RowConverter& converter, const LineContext& c,
                                           const ImgProcessSettings& s) {
  std::int32_t code = 0;
  converter.colorStage = CreateWorkerColorStage(*c.colorStage, s, &code);
  if (!converter.colorStage) return code;
  if (c.inkFront) converter.inkFront = std::make_unique<InkFront>(*c.inkFront);
  if (c.greyMode) converter.greyRow.resize(static_cast<std::size_t>(c.pageWidth) * 3);
  return 0;
}

// Builds the parts in order, stopping at the first failure.
[[nodiscard]] std::int32_t CreateLineParts(LineContext& c, const ImgProcessSettings& s, const JobLayers& layers) {
  std::int32_t code = 0;
  c.colorStage = CreateColorStage(s, layers, c.pageWidth, c.leftMargin, &code);
  if (!c.colorStage) return code;

  // A radius whose window has more rows than a buffer can count fails
  // where the window is made.
  const std::int32_t r = WindowRadius(s.white);
  const bool windowFits = r <= (std::numeric_limits<std::int32_t>::max() - 1 - kLinePipelineRows) / 2;
  if (r > 0 && windowFits) c.windowRows = 2 * r + 1;
  // The row to halftone trails the row written by the radius.
  c.readIndex = -((c.windowRows - 1) / 2 + 1);
  // With workers, rows are converted while the rows before them still wait
  // in the window for their halftoning.
  const bool chunks = c.workers > 1;
  c.ringRows = chunks ? c.windowRows + kLinePipelineRows : c.windowRows;

  const WhiteHalftone white = WhiteHalftoneOf(layers);
  c.halftoner = CreateHalftoner({.method = HalftoneMethodOf(s.halftoneType),
                                 .yResolutionIndex = s.yResolutionIndex,
                                 .width = c.lineWidth,
                                 .white = white,
                                 .groupColourPlanes = GroupColourPlanes(c.workers)},
                                &code);
  if (!c.halftoner) return code;

  if (windowFits) c.window = CreatePlaneBuffer(c.ringRows, c.lineWidth, layers.white ? 5 : 4, true);
  if (!c.window) return kLineNoWindow;
  c.output = CreatePlaneBuffer(chunks ? kLineOutputRows : 1, c.rowBytes, OutputPlaneCount(white), false);
  if (!c.output) return kLineNoWindow;

  if (s.separationMode != 5 && s.separationMode != 6) {
    c.inkFront = CreateInkFront(s, layers.white, &code);
    if (!c.inkFront) return code;
  }
  c.choke = CreateWhiteChoke(s.white, c.lineWidth, &code);
  if (!c.choke) return code;

  // Rows are converted side by side unless the stage reads side files, whose
  // records come row after row.
  if (chunks && !c.colorStage->transparency && !c.colorStage->layerMask) {
    c.helpers.resize(static_cast<std::size_t>(c.workers - 1));
    for (RowConverter& helper : c.helpers)
      if (code = CreateConverter(helper, c, s); code < 0) return code;
  }
  return 0;
}

// Runs the choke on the window row at the read index and halftones it.
[[nodiscard]] std::int32_t HalftoneWindowRow(LineContext& c) {
  PlaneRow& row = c.window->row(c.readIndex);
  if (const std::int32_t code = ApplyWhiteChoke(c.choke.get(), &row); code < 0) return code;
  return HalftoneRow(c.halftoner.get(), &row, &c.output->row(0), c.halftoneRow++);
}

// Converts a row with pixels (or, in mask mode, without) into `target`
// with a converter's parts.
[[nodiscard]] std::int32_t ConvertRowWith(const LineContext& c, ColorStage* stage, InkFront* inkFront,
                                          std::vector<std::uint8_t>& greyRow, const std::uint8_t* rgb,
                                          PlaneRow& target, std::int32_t pageRow) {
  if (rgb) {
    if (const std::int32_t code = SetKeyColorLine(stage, rgb); code < 0) return code;
    if (c.greyMode) {
      // White Only prints the image's lightness: each pixel becomes grey,
      // in a private copy so the caller's band stays as drawn.
      std::uint8_t* grey = greyRow.data();
      for (std::int32_t x = 0; x < c.pageWidth; ++x, rgb += 3, grey += 3)
        grey[0] = grey[1] = grey[2] = static_cast<std::uint8_t>((3 * rgb[0] + 6 * rgb[1] + rgb[2]) / 10);
      rgb = greyRow.data();
    }
  }
  if (inkFront) return ApplyInkFront(inkFront, rgb, c.pageWidth, target, c.leftMargin, pageRow, stage);
  return ConvertLineDirect(stage, rgb, c.pageWidth, target, c.leftMargin, pageRow);
}

[[nodiscard]] std::int32_t ConvertRow(LineContext& c, const std::uint8_t* rgb, PlaneRow& target, std::int32_t pageRow) {
  return ConvertRowWith(c, c.colorStage.get(), c.inkFront.get(), c.greyRow, rgb, target, pageRow);
}

// The converter of a worker: the context's own for worker 0.
[[nodiscard]] std::int32_t ConvertRowOnWorker(LineContext& c, std::int32_t worker, const std::uint8_t* rgb,
                                              PlaneRow& target, std::int32_t pageRow) {
  if (worker == 0) return ConvertRow(c, rgb, target, pageRow);
  RowConverter& helper = c.helpers[static_cast<std::size_t>(worker - 1)];
  return ConvertRowWith(c, helper.colorStage.get(), helper.inkFront.get(), helper.greyRow, rgb, target, pageRow);
}

}  // namespace

std::unique_ptr<LineContext> CreateLineContext(const ImgProcessSettings& settings, const JobLayers& layers,
                                               const LineGeometry& geometry, std::int32_t* error,
                                               std::int32_t workers) {
  *error = 0;
  const auto [pageWidth, lineWidth, leftMargin, rowBytes] = geometry;
  if (pageWidth <= 0 || leftMargin < 0 || pageWidth > lineWidth - leftMargin) {
    *error = kLineNoWindow;
    return nullptr;
  }
  auto c = std::make_unique<LineContext>();
  c->pageWidth = pageWidth;
  c->lineWidth = lineWidth;
  c->leftMargin = leftMargin;
  c->rowBytes = rowBytes;
  c->maskMode = layers.white && settings.layerMaskPath[0] != 0;
  c->greyMode = layers.whiteOnly;
  c->workers = workers > 1 ? workers : 1;
  c->activeWorkers = c->workers;
  // The parts are built from a copy: White Only converts to grey and then
  // prints as colour and white without black.
  ImgProcessSettings s = settings;
  if (c->greyMode) {
    s.white.whiteInkMode = 1;
    s.separationMode = 2;
    c->greyRow.resize(static_cast<std::size_t>(pageWidth) * 3);
  }
  if (const std::int32_t code = CreateLineParts(*c, s, layers); code < 0) {
    *error = code;
    return nullptr;
  }
  return c;
}

std::int32_t ProcessLineRow(LineContext* c, const std::uint8_t* rgb, bool* ready, std::int32_t pageRow) {
  *ready = false;
  if (!c) return kLineBadRow;
  PlaneRow& target = c->window->row(c->writeIndex);
  std::int32_t code = 0;
  std::int32_t pushed = 0;
  if (!rgb && !c->maskMode) {
    target.setBlank(true);
    pushed = PushChokeRow(c->choke.get(), nullptr);
  } else {
    code = ConvertRow(*c, rgb, target, pageRow);
    target.setBlank(false);
    pushed = PushChokeRow(c->choke.get(), &target);
  }
  // The indexes move on even after a failed conversion, so the window stays
  // in step with the page.
  c->writeIndex = (c->writeIndex + 1) % c->ringRows;
  if (++c->readIndex == c->ringRows) c->readIndex = 0;
  ++c->rowsEntered;
  if (code < 0) return code;
  if (pushed < 0) return pushed;
  if (c->readIndex < 0) return 0;
  *ready = true;
  return HalftoneWindowRow(*c);
}

std::int32_t ConvertLineRowOn(LineContext* c, std::int32_t worker, const std::uint8_t* rgb, PlaneRow& target,
                              std::int32_t pageRow) {
  if (!c || worker < 0 || worker > static_cast<std::int32_t>(c->helpers.size())) return kLineBadRow;
  if (!rgb && !c->maskMode) {
    target.setBlank(true);
    return 0;
  }
  const std::int32_t code = ConvertRowOnWorker(*c, worker, rgb, target, pageRow);
  target.setBlank(false);
  return code;
}

std::int32_t StartDrain(LineContext* c, bool* done) {
  if (!c) return kLineBadDrainStart;
  c->drainCount = (c->windowRows - 1) / 2;
  *done = c->drainCount == 0;
  return 0;
}

std::int32_t DrainStep(LineContext* c, bool* done, bool* ready) {
  *ready = false;
  if (!c) return kLineBadDrainStep;
  if (c->drainCount <= 0) return kLineNothingToDrain;
  if (const std::int32_t code = PushChokeRow(c->choke.get(), nullptr); code < 0) return code;
  // A page with fewer rows than the radius leaves the read index before the
  // window's first row for the first steps: nothing to halftone yet.
  c->readIndex = c->readIndex + 1 == c->ringRows ? 0 : c->readIndex + 1;
  --c->drainCount;
  *done = c->drainCount == 0;
  if (c->readIndex < 0) return 0;
  *ready = true;
  return HalftoneWindowRow(*c);
}

const PlaneRow* HalftonedRow(const LineContext* c) { return c && c->output ? &c->output->row(0) : nullptr; }

}  // namespace engine
