// The static class: labels, pictures, icons, etched lines, owner-drawn areas.
#include "control_common.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

namespace platform::ui::detail {
namespace {

// Paints static controls and answers their image and click messages. The kind, taken from the
// style bits under SS_TYPEMASK, decides what Paint draws and whether a new image resizes the
// window. StaticProc stores image handles in StaticData and invalidates; Paint reads them on the
// next WM_PAINT. The parent takes part twice: it may set up the canvas before drawing, and it
// draws owner-drawn controls itself.
void Paint(Hwnd hwnd) {
  Window* w = Find(hwnd);
  auto* data = ControlOf<StaticData>(hwnd);
  if (!w || !data) return;
  PaintScope paint(hwnd);
  Canvas& canvas = paint.canvas();
  const Rect client = GetClientRect(hwnd);
  // The parent chooses the colours, as it does for every static it owns.
  SendMessage(w->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WParam>(&canvas), HwndParam(hwnd));
  // The masked bits are one number, not flags, hence the switch. SS_CENTERIMAGE, SS_NOPREFIX and
  // SS_NOTIFY are tested separately on the full style.
  const std::uint32_t kind = w->style & SS_TYPEMASK;
  switch (kind) {
    case SS_BITMAP:
      if (const Image* image = GetBitmapImage(data->bitmap)) canvas.DrawImage(Point{0, 0}, *image);
      return;
    case SS_ICON:
      DrawIcon(canvas, Point{0, 0}, data->icon);
      return;
    case SS_ETCHEDHORZ:
      // A dark line with a light one directly beside it gives the etched look; the vertical kind
      // does the same with columns.
      canvas.FillRect(Rect{0, 0, client.right, 1}, GetSysColor(COLOR_BTNSHADOW));
      canvas.FillRect(Rect{0, 1, client.right, 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
      return;
    case SS_ETCHEDVERT:
      canvas.FillRect(Rect{0, 0, 1, client.bottom}, GetSysColor(COLOR_BTNSHADOW));
      canvas.FillRect(Rect{1, 0, 2, client.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT));
      return;
    case SS_ETCHEDFRAME:
    case SS_BLACKFRAME:
      canvas.FrameRect(client, kind == SS_BLACKFRAME ? Rgb(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW));
      return;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
      canvas.FillRect(client, kind == SS_BLACKRECT   ? Rgb(0, 0, 0)
                              : kind == SS_GRAYRECT ? GetSysColor(COLOR_BTNSHADOW)
                                                    : Rgb(255, 255, 255));
      return;
    case SS_OWNERDRAW: {
      DrawItem item;
      item.ctlType = ODT_STATIC;
      item.ctlId = static_cast<unsigned>(w->id);
      item.hwndItem = hwnd;
      item.canvas = &canvas;
      item.rcItem = client;
      // The item and the canvas it points to live only for this paint, so the parent must finish
      // drawing before SendMessage returns.
      SendMessage(w->parent, WM_DRAWITEM, static_cast<WParam>(w->id), reinterpret_cast<LParam>(&item));
      return;
    }
    default: {
      unsigned format = kind == SS_CENTER ? DT_CENTER : kind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
      // Vertical centring works on a single line, so SS_CENTERIMAGE gives up word wrapping.
      format |= (w->style & SS_CENTERIMAGE) ? (DT_VCENTER | DT_SINGLELINE) : DT_WORDBREAK;
      if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
      canvas.SetBkMode(BkMode::Transparent);
      // Set after the parent's WM_CTLCOLORSTATIC, so the grey of a disabled control wins over the
      // parent's text colour.
      if (w->style & WS_DISABLED) canvas.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
      canvas.DrawText(client, w->text, format);
      return;
    }
  }
}

}  // namespace

LResult StaticProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  auto* data = ControlOf<StaticData>(hwnd);
  // Missing data is checked case by case, because clicks and the default handling do not need it.
  switch (message) {
    case STM_SETIMAGE: {
      if (!data) return 0;
      LResult old = 0;
      Window* w = Find(hwnd);
      const std::uint32_t kind = w ? (w->style & SS_TYPEMASK) : 0;
      // Any other wParam stores nothing and answers 0. The previous handle is returned to the
      // sender and not released here.
      if (wParam == IMAGE_BITMAP) {
        old = data->bitmap.value;
        data->bitmap = BitmapHandle{static_cast<std::uint32_t>(lParam)};
        // A picture takes the size of its bitmap, its top-left corner kept.
        if (const Image* image = GetBitmapImage(data->bitmap); image && kind == SS_BITMAP)
          SetWindowPos(hwnd, kHwndTop, 0, 0, image->width, image->height, SWP_NOMOVE | SWP_NOZORDER);
      } else if (wParam == IMAGE_ICON) {
        old = data->icon.value;
        data->icon = IconHandle{static_cast<std::uint32_t>(lParam)};
        // An icon control becomes 32 by 32 whatever the handle is. The flags make the zero
        // position and kHwndTop ignored.
        if (kind == SS_ICON) SetWindowPos(hwnd, kHwndTop, 0, 0, 32, 32, SWP_NOMOVE | SWP_NOZORDER);
      }
      Changed(hwnd);
      InvalidateRect(hwnd, nullptr, true);
      return old;
    }
    case STM_GETIMAGE:
      if (!data) return 0;
      // Every wParam other than IMAGE_BITMAP is answered with the icon.
      return wParam == IMAGE_BITMAP ? data->bitmap.value : data->icon.value;
    case STM_SETICON:
      // The icon handle arrives in wParam but STM_SETIMAGE expects it in lParam. Forwarding keeps
      // storing, resizing and repainting in one place and returns the old icon.
      return StaticProc(hwnd, STM_SETIMAGE, IMAGE_ICON, static_cast<LParam>(wParam));
    case STM_GETICON:
      return data ? data->icon.value : 0;
    case WM_LBUTTONUP:
      // Without SS_NOTIFY the click is swallowed and the parent hears nothing.
      if (Window* w = Find(hwnd); w && (w->style & SS_NOTIFY)) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::ui::detail
