// The drawing interface on a toolkit device context.
#pragma once

#include <wx/dc.h>

#include <memory>

#include "platform/ui/canvas.h"

namespace platform::ui::wx {

class WxCanvas final : public Canvas {
 public:
  // Draws on `dc`, whose origin is the window's client origin.
  WxCanvas(wxDC& dc, const Rect& bounds);
  // Owns `dc` (drawing outside a paint).
  WxCanvas(std::unique_ptr<wxDC> dc, const Rect& bounds);
  ~WxCanvas() override;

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
  void UsePen();
  void UseBrush();
  void UseFont();
  std::unique_ptr<wxDC> owned_;
  wxDC& dc_;
};

}  // namespace platform::ui::wx
