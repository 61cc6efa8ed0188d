// Invalidation, the paint handler's canvas, drawing outside it, system
// colours and icons.
#include "platform/ui/painting.h"

#include "dispatch.h"
#include "message_queue.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "recording_canvas.h"
#include "window_model.h"

namespace platform::ui {

using detail::Find;
using detail::M;

namespace {

// Without a window or font information the canvas keeps the font it has.
void UseWindowFont(Hwnd hwnd, Canvas& canvas) {
  detail::Window* w = Find(hwnd);
  if (!w) return;
  if (auto font = GetFontInfo(w->font)) canvas.SetFont(*font);
}

}  // namespace

namespace detail {

// Sends WM_PAINT with the canvas published in M().paint, where PaintScope picks it up. A null
// canvas means the painting is recorded for the window instead.
void PaintNow(Hwnd hwnd, Canvas* canvas) {
  Window* w = Find(hwnd);
  if (!w) return;
  // Cleared here as well as in PaintScope's destructor: a handler that opens no PaintScope would
  // otherwise leave the flag set, and PaintOnePending would paint the same window again and again.
  w->invalid = false;
  // Declared outside the branch because it has to live until WM_PAINT has been handled.
  std::unique_ptr<RecordingCanvas> recording;
  if (!canvas) {
    w->painting.clear();
    recording = std::make_unique<RecordingCanvas>(hwnd, GetClientRect(hwnd));
    canvas = recording.get();
  }
  // Saved and restored because painting can nest: a handler may call UpdateWindow on another
  // window and must find its own canvas current afterwards.
  const PaintInProgress saved = M().paint;
  M().paint = {hwnd, canvas};
  SendMessage(hwnd, WM_PAINT);
  M().paint = saved;
}

}  // namespace detail

bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase) {
  (void)rect;  // the whole window is painted again
  // Other threads may not touch the window model. The request goes through the queue, and
  // DispatchPosted calls this function again on the UI thread, so true means only that it was
  // queued.
  if (!detail::OnUiThread()) {
    if (!detail::Enqueue({hwnd, detail::kInvalidateRequest, erase ? 1u : 0u, 0})) return false;
    detail::CurrentBackend().Posted();
    return true;
  }
  detail::Window* w = Find(hwnd);
  if (!w) return false;
  // A backend that shows windows schedules the painting itself. Otherwise the flag waits for
  // PaintOnePending or UpdateWindow, and several invalidations before that cost one paint.
  if (detail::CurrentBackend().ShowsWindows())
    detail::CurrentBackend().Invalidated(hwnd);
  else
    w->invalid = true;
  return true;
}

bool UpdateWindow(Hwnd hwnd) {
  detail::Window* w = Find(hwnd);
  if (!w) return false;
  // Paints before returning instead of waiting for the loop. A valid window is left alone and
  // still answers true.
  if (w->invalid && !detail::CurrentBackend().ShowsWindows()) detail::PaintNow(hwnd, nullptr);
  return true;
}

PaintScope::PaintScope(Hwnd hwnd) : hwnd_(hwnd), area_(GetClientRect(hwnd)) {
  const detail::PaintInProgress& paint = M().paint;
  // The handle must match: a scope opened for another window during this paint must not draw on
  // this window's canvas.
  if (paint.hwnd == hwnd && paint.canvas) {
    canvas_ = paint.canvas;
  } else if (detail::CurrentBackend().ShowsWindows()) {
    owned_ = detail::CurrentBackend().WindowCanvas(hwnd);
    canvas_ = owned_.get();
  } else {
    // Outside a paint in progress the old recording is dropped first, as in PaintNow, so the new
    // one does not add to it.
    if (detail::Window* w = Find(hwnd)) w->painting.clear();
    owned_ = std::make_unique<detail::RecordingCanvas>(hwnd, area_);
    canvas_ = owned_.get();
  }
  UseWindowFont(hwnd, *canvas_);
}

PaintScope::~PaintScope() {
  // Closing the scope marks the window valid. It is looked up again because it may have been
  // destroyed while the scope was open.
  if (detail::Window* w = Find(hwnd_)) w->invalid = false;
}

// For drawing outside WM_PAINT: the canvas comes from the backend, and the window's invalid flag
// stays as it is.
WindowCanvas::WindowCanvas(Hwnd hwnd) : canvas_(detail::CurrentBackend().WindowCanvas(hwnd)) {
  UseWindowFont(hwnd, *canvas_);
}

WindowCanvas::~WindowCanvas() = default;

// A fixed palette that does not follow the desktop's settings; an unknown index gives black.
ColorRef GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
      return Rgb(255, 255, 255);
    case COLOR_HIGHLIGHT:
      return Rgb(0, 120, 215);
    case COLOR_BTNFACE:
      return Rgb(240, 240, 240);
    case COLOR_BTNSHADOW:
      return Rgb(160, 160, 160);
    case COLOR_GRAYTEXT:
      return Rgb(109, 109, 109);
    case COLOR_INACTIVECAPTIONTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    default:
      return Rgb(0, 0, 0);
  }
}

// An icon with an image is stretched to 32 by 32 pixels whatever its own size. Otherwise a system
// icon is drawn from shapes, and a handle that is neither draws nothing.
void DrawIcon(Canvas& canvas, Point at, IconHandle icon) {
  const Rect box{at.x, at.y, at.x + 32, at.y + 32};
  if (const Image* image = GetIconImage(icon)) {
    canvas.StretchImage(box, *image, Rect{0, 0, image->width, image->height});
    return;
  }
  const auto kind = GetSystemIconKind(icon);
  if (!kind) return;
  // The null pen leaves the disc without an outline. The caller's pen is kept here, so later
  // SetPen calls may ignore what they return.
  const Pen oldPen = canvas.SetPen(Pen{Rgb(255, 255, 255), 1, PenStyle::Null});
  // Each case below has to fill this in, as it is put back after the switch.
  Brush oldBrush;
  const Rect disc{at.x + 1, at.y + 1, at.x + 31, at.y + 31};
  const Font glyphFont{u"MS Shell Dlg", 15, FW_BOLD};
  switch (*kind) {
    case SystemIcon::Error:
      oldBrush = canvas.SetBrush(Brush{Rgb(196, 43, 28)});
      canvas.Ellipse(disc);
      canvas.SetPen(Pen{Rgb(255, 255, 255), 3});
      // The strokes run from 10 to 22 in both directions and cross at 16, the middle of the
      // 32-pixel box.
      canvas.Line({at.x + 10, at.y + 10}, {at.x + 22, at.y + 22});
      canvas.Line({at.x + 22, at.y + 10}, {at.x + 10, at.y + 22});
      break;
    case SystemIcon::Application:
      oldBrush = canvas.SetBrush(Brush{Rgb(255, 255, 255)});
      canvas.SetPen(Pen{Rgb(80, 80, 80), 1});
      canvas.Rectangle(Rect{at.x + 2, at.y + 4, at.x + 30, at.y + 28});
      canvas.FillRect(Rect{at.x + 3, at.y + 5, at.x + 29, at.y + 10}, Rgb(0, 84, 153));
      break;
    // Warning, question and information share the disc and differ in colours and glyph. Only this
    // case changes the text settings, so it restores them itself.
    default: {
      const bool warning = *kind == SystemIcon::Warning;
      oldBrush = canvas.SetBrush(Brush{warning ? Rgb(247, 189, 0) : Rgb(0, 102, 204)});
      canvas.Ellipse(disc);
      const Font oldFont = canvas.SetFont(glyphFont);
      const ColorRef oldText = canvas.SetTextColor(warning ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
      const BkMode oldMode = canvas.SetBkMode(BkMode::Transparent);
      const char16_t* glyph = warning ? u"!" : (*kind == SystemIcon::Question ? u"?" : u"i");
      canvas.DrawText(disc, glyph, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      canvas.SetBkMode(oldMode);
      canvas.SetTextColor(oldText);
      canvas.SetFont(oldFont);
      break;
    }
  }
  canvas.SetBrush(oldBrush);
  canvas.SetPen(oldPen);
}

}  // namespace platform::ui
