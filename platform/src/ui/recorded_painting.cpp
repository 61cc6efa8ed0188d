// Reading and describing the recorded painting of a window.
#include "platform/ui/recorded_painting.h"

#include <cstdio>

#include "platform/text/text_encoding.h"
#include "window_model.h"

namespace platform::ui {

// Hands out the drawing operations stored on a window and turns such a list into text. The caller
// gets a copy, so later painting does not change a list already fetched, and an unknown window
// gives an empty one. DescribePainting works on any list, whole or filtered by kind, and writes
// one entry per operation in recorded order.
std::vector<DrawOp> RecordedPainting(Hwnd hwnd) {
  detail::Window* w = detail::Find(hwnd);
  return w ? w->painting : std::vector<DrawOp>{};
}

std::vector<DrawOp> RecordedPainting(Hwnd hwnd, DrawKind kind) {
  std::vector<DrawOp> ops;
  // The one-argument overload returned a temporary copy, so moving operations out of it leaves the
  // window's record intact.
  for (DrawOp& op : RecordedPainting(hwnd))
    if (op.kind == kind) ops.push_back(std::move(op));
  return ops;
}

namespace {

std::string RectText(const Rect& r) {
  // Four ints of at most 11 characters, 7 of punctuation and the terminator make 52, so 64 is
  // enough.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
  return buffer;
}

std::string ColorText(ColorRef c) {
  char buffer[16];
  // Two digits per channel, red first: Rgb(6, 176, 37) becomes #06B025.
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
  return buffer;
}

}  // namespace

// Font, text format, background and the clip in force are left out, so lists that differ only in
// those read the same.
std::string DescribePainting(const std::vector<DrawOp>& ops) {
  std::string out;
  for (const DrawOp& op : ops) {
    switch (op.kind) {
      case DrawKind::Line:
        // The end points borrow a Rect just for printing: from (3,5) to (9,5) reads "(3,5)-(9,5)".
        out += "line " + RectText(Rect{op.from.x, op.from.y, op.to.x, op.to.y}) + " pen " + ColorText(op.pen.color) +
               " " + std::to_string(op.pen.width);
        break;
      case DrawKind::Rectangle:
        out += "rectangle " + RectText(op.rect) + " pen " + ColorText(op.pen.color) + " brush " +
               (op.brush.hollow ? std::string("hollow") : ColorText(op.brush.color));
        break;
      case DrawKind::Ellipse:
        out += "ellipse " + RectText(op.rect) + " pen " + ColorText(op.pen.color) + " brush " +
               (op.brush.hollow ? std::string("hollow") : ColorText(op.brush.color));
        break;
      case DrawKind::FillRect:
        out += "fill " + RectText(op.rect) + " " + ColorText(op.color);
        break;
      case DrawKind::FrameRect:
        out += "frame " + RectText(op.rect) + " " + ColorText(op.color);
        break;
      case DrawKind::FocusRect:
        out += "focus " + RectText(op.rect);
        break;
      case DrawKind::Text:
        // Text that cannot be converted to UTF-8 is shown as a single "?" in place of the whole
        // string.
        out += "text " + RectText(op.rect) + " \"" + Utf16ToUtf8(op.text).value_or("?") + "\" " +
               ColorText(op.textColor);
        break;
      case DrawKind::Image:
        out += "image " + RectText(op.rect) + " from " + RectText(op.source) + " of " +
               std::to_string(op.imageSize.cx) + "x" + std::to_string(op.imageSize.cy) +
               (op.stretchMode == StretchMode::Halftone ? " halftone" : "");
        break;
      case DrawKind::Clip:
        out += "clip " + RectText(op.rect);
        break;
    }
    out += '\n';
  }
  return out;
}

}  // namespace platform::ui
