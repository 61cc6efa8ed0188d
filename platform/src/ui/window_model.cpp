// The window model's state and the lookups every part of the layer uses.
#include "window_model.h"

#include "platform/ui/styles.h"

namespace platform::ui::detail {

// Holds the layer's state in one function-local static and answers lookups on it. A handle goes
// through Find to its record, or to null when unknown, and the other handle lookups build on that.
// Client size and client offset rest on the same frame test, so they must change together.
Model& M() {
  static Model model;
  return model;
}

Window* Find(Hwnd hwnd) {
  if (!hwnd) return nullptr;
  auto& windows = M().windows;
  auto it = windows.find(hwnd.value);
  return it == windows.end() ? nullptr : it->second.get();
}

bool Window::IsChild() const { return (style & WS_CHILD) != 0; }

void Changed(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->destroying) return;
  CurrentBackend().WindowChanged(hwnd);
}

DialogData* DialogOf(Hwnd hwnd) {
  Window* w = Find(hwnd);
  return w ? w->dialog.get() : nullptr;
}

namespace {
// WS_CAPTION is more than one bit in Win32, so the whole mask is compared; a window with only
// WS_BORDER has no frame here.
bool HasFrame(const Window& w) { return !w.IsChild() && (w.style & WS_CAPTION) == WS_CAPTION; }
}  // namespace

Size ClientSizeOf(const Window& w) {
  Size s{w.rect.width(), w.rect.height()};
  if (HasFrame(w)) {
    s.cx -= 2 * kFrameWidth;
    s.cy -= 2 * kFrameWidth + kCaptionHeight;
  }
  if (s.cx < 0) s.cx = 0;
  if (s.cy < 0) s.cy = 0;
  return s;
}

Point ClientOffsetOf(const Window& w) {
  if (HasFrame(w)) return {kFrameWidth, kFrameWidth + kCaptionHeight};
  return {0, 0};
}

Point ClientOriginOnScreen(Hwnd hwnd) {
  Point origin;
  // A child's rect is relative to its parent's client area, so each level adds its own offset. The
  // walk ends at the first top-level window, whose parent is merely its owner.
  for (Window* w = Find(hwnd); w; w = w->IsChild() ? Find(w->parent) : nullptr) {
    const Point off = ClientOffsetOf(*w);
    origin.x += w->rect.left + off.x;
    origin.y += w->rect.top + off.y;
    if (!w->IsChild()) break;
  }
  return origin;
}

bool OnUiThread() {
  const auto id = M().uiThread;
  return id == std::thread::id{} || id == std::this_thread::get_id();
}

void NoteUiThread() {
  if (M().uiThread == std::thread::id{}) M().uiThread = std::this_thread::get_id();
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace platform::ui::detail
