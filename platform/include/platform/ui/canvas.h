// The drawing interface: what a window paints with.
//
// A canvas keeps the drawing state (pen, brush, font, text and background
// colours, the current point, the clip) and passes each drawing operation to
// its surface: recorded as operations when headless (recorded_painting.h),
// drawn on the screen through the toolkit when windows are shown. Each
// setter returns the previous value, so a caller restores what it changed.
// Coordinates are the window's client coordinates.
#pragma once

#include <algorithm>
#include <utility>
#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

enum class PenStyle { Solid, Dash, Dot, Null };
struct Pen {
  ColorRef color = 0;
  int width = 1;
  PenStyle style = PenStyle::Solid;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  ColorRef color = 0xFFFFFF;
  bool hollow = false;  // shapes are outlined only
  friend bool operator==(const Brush&, const Brush&) = default;
};

enum class BkMode { Transparent = 1, Opaque = 2 };
// How a stretched bitmap is resampled: by picking pixels, or by averaging
// the source pixels that fall into each destination pixel (halftone).
enum class StretchMode { ColorOnColor = 3, Halftone = 4 };

// DrawText formats.
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_NOPREFIX = 0x0800;

class Canvas {
 public:
  virtual ~Canvas() = default;

  Pen SetPen(const Pen& pen) { return std::exchange(pen_, pen); }
  Brush SetBrush(const Brush& brush) { return std::exchange(brush_, brush); }
  Font SetFont(const Font& font) { return std::exchange(font_, font); }
  ColorRef SetTextColor(ColorRef color) { return std::exchange(textColor_, color); }
  ColorRef SetBkColor(ColorRef color) { return std::exchange(bkColor_, color); }
  BkMode SetBkMode(BkMode mode) { return std::exchange(bkMode_, mode); }
  StretchMode SetStretchMode(StretchMode mode) { return std::exchange(stretchMode_, mode); }

  const Pen& pen() const { return pen_; }
  const Brush& brush() const { return brush_; }
  const Font& font() const { return font_; }
  ColorRef textColor() const { return textColor_; }
  ColorRef bkColor() const { return bkColor_; }
  BkMode bkMode() const { return bkMode_; }
  StretchMode stretchMode() const { return stretchMode_; }
  // The clip in client coordinates; the whole window when none was set.
  const Rect& clip() const { return clip_; }

  void MoveTo(Point p) { pos_ = p; }
  // A line from the current point to `p` (not including `p`), which
  // becomes the current point.
  void LineTo(Point p) {
    DoLine(pos_, p);
    pos_ = p;
  }
  void Line(Point from, Point to) {
    MoveTo(from);
    LineTo(to);
  }
  // Outlined with the pen, filled with the brush.
  void Rectangle(const Rect& r) { DoRectangle(r); }
  void Ellipse(const Rect& r) { DoEllipse(r); }
  // Filled or framed (one pixel) in a colour; pen and brush unchanged.
  void FillRect(const Rect& r, ColorRef color) { DoFillRect(r, color); }
  void FrameRect(const Rect& r, ColorRef color) { DoFrameRect(r, color); }
  void DrawFocusRect(const Rect& r) { DoFocusRect(r); }
  // Text in the font and text colour, on the background colour when opaque.
  void TextOut(Point at, std::u16string_view text) {
    DoText(Rect{at.x, at.y, at.x, at.y}, text, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
  }
  void DrawText(const Rect& box, std::u16string_view text, unsigned format) { DoText(box, text, format); }
  Size TextExtent(std::u16string_view text) { return DoTextExtent(text); }
  // The `source` part of `image` drawn into `dest`, resampled by the
  // stretch mode.
  void StretchImage(const Rect& dest, const Image& image, const Rect& source) { DoImage(dest, image, source); }
  void DrawImage(Point at, const Image& image) {
    DoImage(Rect{at.x, at.y, at.x + image.width, at.y + image.height}, image, Rect{0, 0, image.width, image.height});
  }
  // Limits drawing to the part of the current clip inside `r`.
  void IntersectClip(const Rect& r) {
    clip_ = Rect{std::max(clip_.left, r.left), std::max(clip_.top, r.top), std::min(clip_.right, r.right),
                 std::min(clip_.bottom, r.bottom)};
    if (clip_.right < clip_.left) clip_.right = clip_.left;
    if (clip_.bottom < clip_.top) clip_.bottom = clip_.top;
    DoClip();
  }
  void ResetClip() {
    clip_ = bounds_;
    DoClip();
  }

 protected:
  explicit Canvas(const Rect& bounds) : clip_(bounds), bounds_(bounds) {}

  virtual void DoLine(Point from, Point to) = 0;
  virtual void DoRectangle(const Rect& r) = 0;
  virtual void DoEllipse(const Rect& r) = 0;
  virtual void DoFillRect(const Rect& r, ColorRef color) = 0;
  virtual void DoFrameRect(const Rect& r, ColorRef color) = 0;
  virtual void DoFocusRect(const Rect& r) = 0;
  virtual void DoText(const Rect& box, std::u16string_view text, unsigned format) = 0;
  virtual Size DoTextExtent(std::u16string_view text) = 0;
  virtual void DoImage(const Rect& dest, const Image& image, const Rect& source) = 0;
  virtual void DoClip() = 0;

 private:
  Pen pen_;
  Brush brush_;
  Font font_;
  ColorRef textColor_ = 0;
  ColorRef bkColor_ = 0xFFFFFF;
  BkMode bkMode_ = BkMode::Opaque;
  StretchMode stretchMode_ = StretchMode::ColorOnColor;
  Point pos_;
  Rect clip_;
  Rect bounds_;
};

}  // namespace platform::ui
