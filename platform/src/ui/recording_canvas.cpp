// The headless canvas and the layer's estimate of text sizes.
#include "recording_canvas.h"

#include <algorithm>

#include "platform/ui/dialog_template.h"
#include "window_model.h"

namespace platform::ui::detail {

namespace {
// Turns canvas calls into DrawOp records on a window and estimates text sizes without a screen.
// Each drawing override takes a record from Op, which already holds the current drawing state,
// adds its own geometry, and passes it to Add, which appends it to the window's painting.
// Measuring text records nothing.
bool IsWide(char16_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6);
}
}  // namespace

// Carriage returns take no width and each line feed starts a new line, so empty text is still one
// line high. With base units of 6 by 13, "ab\nc" measures 12 by 26.
Size EstimateTextExtent(const Font& font, std::u16string_view text) {
  const Size base = DialogBaseUnits(font);
  int widest = 0;
  int width = 0;
  int lines = 1;
  for (char16_t c : text) {
    if (c == u'\n') {
      widest = std::max(widest, width);
      width = 0;
      ++lines;
      continue;
    }
    if (c == u'\r') continue;
    width += IsWide(c) ? 2 * base.cx : base.cx;
  }
  // The last line has no line feed to close it, so it is compared here.
  widest = std::max(widest, width);
  return {widest, lines * base.cy};
}

// The state is copied at the moment of drawing, so a later change of pen or font leaves earlier
// records as they were.
DrawOp RecordingCanvas::Op(DrawKind kind) const {
  DrawOp op;
  op.kind = kind;
  op.pen = pen();
  op.brush = brush();
  op.font = font();
  op.textColor = textColor();
  op.bkColor = bkColor();
  op.bkMode = bkMode();
  op.stretchMode = stretchMode();
  op.clip = clip();
  return op;
}

// The window is looked up for each operation; once it can no longer be found, the operation is
// dropped.
void RecordingCanvas::Add(DrawOp op) {
  if (Window* w = Find(hwnd_)) w->painting.push_back(std::move(op));
}

void RecordingCanvas::DoLine(Point from, Point to) {
  DrawOp op = Op(DrawKind::Line);
  op.from = from;
  op.to = to;
  Add(std::move(op));
}

void RecordingCanvas::DoRectangle(const Rect& r) {
  DrawOp op = Op(DrawKind::Rectangle);
  op.rect = r;
  Add(std::move(op));
}

void RecordingCanvas::DoEllipse(const Rect& r) {
  DrawOp op = Op(DrawKind::Ellipse);
  op.rect = r;
  Add(std::move(op));
}

void RecordingCanvas::DoFillRect(const Rect& r, ColorRef color) {
  DrawOp op = Op(DrawKind::FillRect);
  op.rect = r;
  op.color = color;
  Add(std::move(op));
}

void RecordingCanvas::DoFrameRect(const Rect& r, ColorRef color) {
  DrawOp op = Op(DrawKind::FrameRect);
  op.rect = r;
  op.color = color;
  Add(std::move(op));
}

void RecordingCanvas::DoFocusRect(const Rect& r) {
  DrawOp op = Op(DrawKind::FocusRect);
  op.rect = r;
  Add(std::move(op));
}

void RecordingCanvas::DoText(const Rect& box, std::u16string_view text, unsigned format) {
  DrawOp op = Op(DrawKind::Text);
  op.rect = box;
  // The view may not outlive the call, so the record gets its own string.
  op.text = std::u16string(text);
  op.format = format;
  Add(std::move(op));
}

Size RecordingCanvas::DoTextExtent(std::u16string_view text) { return EstimateTextExtent(font(), text); }

void RecordingCanvas::DoImage(const Rect& dest, const Image& image, const Rect& source) {
  DrawOp op = Op(DrawKind::Image);
  op.rect = dest;
  op.source = source;
  // Only the image's dimensions are kept, not its pixels.
  op.imageSize = Size{image.width, image.height};
  Add(std::move(op));
}

void RecordingCanvas::DoClip() {
  DrawOp op = Op(DrawKind::Clip);
  // The clip is repeated in rect because DescribePainting prints that field.
  op.rect = clip();
  Add(std::move(op));
}

}  // namespace platform::ui::detail
