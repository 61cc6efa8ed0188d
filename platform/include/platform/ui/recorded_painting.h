// Painting recorded as operations: what a window drew when no screen shows
// it.
//
// Headless, every canvas records its operations with the drawing state they
// used. A window's record holds what it drew in its last WM_PAINT (a new
// PaintScope starts it afresh) and what was drawn on it since through a
// WindowCanvas. Tests read it to check what a dialog paints.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

enum class DrawKind { Line, Rectangle, Ellipse, FillRect, FrameRect, FocusRect, Text, Image, Clip };

struct DrawOp {
  DrawKind kind = DrawKind::Line;
  Point from, to;        // Line
  Rect rect;             // the shape, the text box, the image's destination, or the new clip
  ColorRef color = 0;    // FillRect / FrameRect
  std::u16string text;   // Text
  unsigned format = 0;   // Text
  Rect source;           // Image: the part of the image
  Size imageSize;        // Image
  // The state the operation used.
  Pen pen;
  Brush brush;
  Font font;
  ColorRef textColor = 0;
  ColorRef bkColor = 0;
  BkMode bkMode = BkMode::Opaque;
  StretchMode stretchMode = StretchMode::ColorOnColor;
  Rect clip;
};

// The operations recorded for `hwnd` (empty when it drew nothing).
std::vector<DrawOp> RecordedPainting(Hwnd hwnd);
// Only the operations of one kind.
std::vector<DrawOp> RecordedPainting(Hwnd hwnd, DrawKind kind);
// One line per operation, for messages of failing tests.
std::string DescribePainting(const std::vector<DrawOp>& ops);

}  // namespace platform::ui
