// The headless canvas: every operation is appended to a window's record.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/recorded_painting.h"

namespace platform::ui::detail {

class RecordingCanvas final : public Canvas {
 public:
  // Records into the painting of `hwnd`; `bounds` is its client area.
  RecordingCanvas(Hwnd hwnd, const Rect& bounds) : Canvas(bounds), hwnd_(hwnd) {}

 protected:
  void DoLine(Point from, Point to) override;
  void DoRectangle(const Rect& r) override;
  void DoEllipse(const Rect& r) override;
  void DoFillRect(const Rect& r, ColorRef color) override;
  void DoFrameRect(const Rect& r, ColorRef color) override;
  void DoFocusRect(const Rect& r) override;
  void DoText(const Rect& box, std::u16string_view text, unsigned format) override;
  Size DoTextExtent(std::u16string_view text) override;
  void DoImage(const Rect& dest, const Image& image, const Rect& source) override;
  void DoClip() override;

 private:
  DrawOp Op(DrawKind kind) const;
  void Add(DrawOp op);
  Hwnd hwnd_;
};

// The size of a text in a font as the layer estimates it without a screen:
// the font's average width per character (twice that for the wide
// characters of East Asian scripts) by its height per line.
Size EstimateTextExtent(const Font& font, std::u16string_view text);

}  // namespace platform::ui::detail
