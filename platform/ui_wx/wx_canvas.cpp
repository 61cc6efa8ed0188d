// The drawing interface on a toolkit device context.
#include "wx_canvas.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <algorithm>
#include <vector>

#include "wx_convert.h"

namespace platform::ui::wx {
namespace {

// Draws the canvas's primitives on a wxDC. Each Do method first sets the pen, brush or font it
// needs, from the canvas's current state or from its own arguments, because the device context
// keeps whatever the previous call left there. Text is split into lines here and placed line by
// line, and images are copied into a toolkit bitmap, scaled if needed. DoClip carries the canvas's
// clip over to the device context.
wxPenStyle StyleOf(PenStyle style) {
  switch (style) {
    case PenStyle::Dash: return wxPENSTYLE_SHORT_DASH;
    case PenStyle::Dot: return wxPENSTYLE_DOT;
    case PenStyle::Null: return wxPENSTYLE_TRANSPARENT;
    default: return wxPENSTYLE_SOLID;
  }
}

// Lines of `text` as drawn in `width` pixels: broken at "\n", and between
// words when the format asks for it.
std::vector<wxString> LinesOf(wxDC& dc, const wxString& text, int width, bool wrap) {
  std::vector<wxString> lines;
  wxString rest = text;
  for (;;) {
    // Each turn takes one paragraph up to the next newline. An empty paragraph still yields an
    // empty line, so blank lines keep their height.
    const int newline = rest.Find('\n');
    const wxString paragraph = newline == wxNOT_FOUND ? rest : rest.Left(static_cast<size_t>(newline));
    if (!wrap || width <= 0) {
      lines.push_back(paragraph);
    } else {
      wxString line;
      wxString word;
      // Adds a word to the line, or starts a new line with it if the joined text would be too
      // wide. In 100 pixels, a line of 70 that would grow to 110 is stored and the word begins the
      // next.
      auto flush = [&](const wxString& next) {
        const wxString candidate = line.empty() ? next : line + " " + next;
        // The test for an empty line lets a word wider than the box stand on a line of its own,
        // unbroken, rather than leave an empty line before it.
        if (!line.empty() && dc.GetTextExtent(candidate).GetWidth() > width) {
          lines.push_back(line);
          line = next;
        } else {
          line = candidate;
        }
      };
      for (wxUniChar c : paragraph) {
        if (c == ' ') {
          flush(word);
          word.clear();
        } else {
          word += c;
        }
      }
      // The last word has no space after it, so it is added here, and the line still being built
      // is stored next.
      flush(word);
      lines.push_back(line);
    }
    if (newline == wxNOT_FOUND) break;
    rest = rest.Mid(static_cast<size_t>(newline) + 1);
  }
  return lines;
}

}  // namespace

WxCanvas::WxCanvas(wxDC& dc, const Rect& bounds) : Canvas(bounds), dc_(dc) {}

// The reference is bound to the object now held by `owned_`, which works because `owned_` is
// declared, and so initialised, before `dc_`.
WxCanvas::WxCanvas(std::unique_ptr<wxDC> dc, const Rect& bounds)
    : Canvas(bounds), owned_(std::move(dc)), dc_(*owned_) {}

WxCanvas::~WxCanvas() = default;

void WxCanvas::UsePen() {
  const Pen& p = pen();
  if (p.style == PenStyle::Null)
    dc_.SetPen(*wxTRANSPARENT_PEN);
  else
    dc_.SetPen(wxPen(ToWx(p.color), std::max(1, p.width), StyleOf(p.style)));
}

void WxCanvas::UseBrush() {
  if (brush().hollow)
    dc_.SetBrush(*wxTRANSPARENT_BRUSH);
  else
    dc_.SetBrush(wxBrush(ToWx(brush().color)));
}

void WxCanvas::UseFont() {
  dc_.SetFont(ToWx(font()));
  dc_.SetTextForeground(ToWx(textColor()));
  dc_.SetTextBackground(ToWx(bkColor()));
  dc_.SetBackgroundMode(bkMode() == BkMode::Opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
}

void WxCanvas::DoLine(Point from, Point to) {
  UsePen();
  dc_.DrawLine(from.x, from.y, to.x, to.y);
}

void WxCanvas::DoRectangle(const Rect& r) {
  UsePen();
  UseBrush();
  dc_.DrawRectangle(r.left, r.top, r.width(), r.height());
}

void WxCanvas::DoEllipse(const Rect& r) {
  UsePen();
  UseBrush();
  dc_.DrawEllipse(r.left, r.top, r.width(), r.height());
}

void WxCanvas::DoFillRect(const Rect& r, ColorRef color) {
  // Without a transparent pen the fill would get a border in the colour of whichever pen was used
  // last.
  dc_.SetPen(*wxTRANSPARENT_PEN);
  dc_.SetBrush(wxBrush(ToWx(color)));
  dc_.DrawRectangle(r.left, r.top, r.width(), r.height());
}

void WxCanvas::DoFrameRect(const Rect& r, ColorRef color) {
  dc_.SetPen(wxPen(ToWx(color), 1));
  dc_.SetBrush(*wxTRANSPARENT_BRUSH);
  dc_.DrawRectangle(r.left, r.top, r.width(), r.height());
}

void WxCanvas::DoFocusRect(const Rect& r) {
  dc_.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
  dc_.SetBrush(*wxTRANSPARENT_BRUSH);
  dc_.DrawRectangle(r.left, r.top, r.width(), r.height());
}

void WxCanvas::DoText(const Rect& box, std::u16string_view text, unsigned format) {
  UseFont();
  const wxString all = ToWx(std::u16string(text));
  // A box with neither width nor height is just a point: the text starts there and the format is
  // ignored.
  if (box.width() <= 0 && box.height() <= 0) {
    dc_.DrawText(all, box.left, box.top);
    return;
  }
  const bool single = (format & DT_SINGLELINE) != 0;
  std::vector<wxString> lines =
      single ? std::vector<wxString>{all} : LinesOf(dc_, all, box.width(), (format & DT_WORDBREAK) != 0);
  const int lineHeight = dc_.GetCharHeight();
  const int total = lineHeight * static_cast<int>(lines.size());
  int y = box.top;
  // With a top of 10, a height of 20 and a line of 14, y becomes 13. Vertical placement applies to
  // single-line text only; wrapped text starts at the top.
  if (single && (format & DT_VCENTER)) y = box.top + (box.height() - total) / 2;
  if (single && (format & DT_BOTTOM)) y = box.bottom - total;
  for (const wxString& line : lines) {
    const int width = dc_.GetTextExtent(line).GetWidth();
    int x = box.left;
    if (format & DT_CENTER) x = box.left + (box.width() - width) / 2;
    // Tested after centring, so right alignment wins if both flags are set.
    if (format & DT_RIGHT) x = box.right - width;
    dc_.DrawText(line, x, y);
    y += lineHeight;
  }
}

Size WxCanvas::DoTextExtent(std::u16string_view text) {
  // The font must be selected before measuring, or the extent would be that of the font used last.
  UseFont();
  const wxSize size = dc_.GetMultiLineTextExtent(ToWx(std::u16string(text)));
  return Size{size.GetWidth(), size.GetHeight()};
}

void WxCanvas::DoImage(const Rect& dest, const Image& image, const Rect& source) {
  // Cut to the image's bounds, so that the loop below never asks for a pixel outside it.
  const Rect src{std::max(0, source.left), std::max(0, source.top), std::min(image.width, source.right),
                 std::min(image.height, source.bottom)};
  if (src.width() <= 0 || src.height() <= 0 || dest.width() <= 0 || dest.height() <= 0) return;
  // The false skips clearing the pixels, as the loop writes every one of them.
  wxImage part(src.width(), src.height(), false);
  unsigned char* rgb = part.GetData();
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const ColorRef c = image.At(src.left + x, src.top + y);
      // Rows follow one another with three bytes per pixel: in a part 4 wide, pixel (1, 2) starts
      // at byte 3 * (2 * 4 + 1) = 27.
      unsigned char* p = rgb + 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(src.width()) + static_cast<std::size_t>(x));
      p[0] = static_cast<unsigned char>(RedOf(c));
      p[1] = static_cast<unsigned char>(GreenOf(c));
      p[2] = static_cast<unsigned char>(BlueOf(c));
    }
  // Halftone averages the source pixels that fall together; other modes pick the nearest one.
  const wxImageResizeQuality quality =
      stretchMode() == StretchMode::Halftone ? wxIMAGE_QUALITY_BOX_AVERAGE : wxIMAGE_QUALITY_NEAREST;
  if (part.GetWidth() != dest.width() || part.GetHeight() != dest.height())
    part.Rescale(dest.width(), dest.height(), quality);
  dc_.DrawBitmap(wxBitmap(part), dest.left, dest.top, false);
}

void WxCanvas::DoClip() {
  // SetClippingRegion intersects with the region already set, so without this reset the clip could
  // only shrink.
  dc_.DestroyClippingRegion();
  const Rect& c = clip();
  dc_.SetClippingRegion(c.left, c.top, c.width(), c.height());
}

}  // namespace platform::ui::wx
