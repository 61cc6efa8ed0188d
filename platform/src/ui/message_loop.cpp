// Sending, posting and dispatching messages; timers; the keyboard's state.
#include "platform/ui/message_loop.h"

#include <algorithm>

#include "dispatch.h"
#include "message_queue.h"
#include "platform/time/clock.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "window_model.h"

namespace platform::ui {

using detail::Find;
using detail::M;

namespace {

// Both ranges rely on the message numbers being contiguous: key down, key up and char in the
// first, mouse moves and the left button in the second. A message outside them skips
// pre-translation and dialog keys in DispatchPosted.
bool IsInputMessage(unsigned message) {
  return (message >= WM_KEYDOWN && message <= WM_CHAR) || (message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK);
}

// Pre-translation by the dialogs around the target, innermost first.
bool PreTranslated(Message& message) {
  // Climbs the parent chain and stops after the first window that is not a child, so an owner of a
  // top-level dialog is not asked.
  for (detail::Window* w = Find(message.hwnd); w;) {
    if (w->dialog && w->dialog->preTranslate && w->dialog->preTranslate(w->hwnd, message)) return true;
    if (!w->IsChild()) break;
    w = Find(w->parent);
  }
  return false;
}

// Internal requests and WM_QUIT are handled before the window lookup, because WM_QUIT carries a
// null handle and would otherwise be dropped.
void DispatchPosted(const detail::PostedMessage& posted) {
  if (posted.message == detail::kInvalidateRequest) {
    InvalidateRect(posted.hwnd, nullptr, posted.wParam != 0);
    return;
  }
  if (posted.message == detail::kMessageBoxRequest) {
    detail::ShowRequestedMessageBox(posted.lParam);
    return;
  }
  if (posted.message == WM_QUIT) {
    M().quit = true;
    M().quitCode = static_cast<int>(posted.wParam);
    return;
  }
  // The window may have been destroyed after the message was queued.
  if (!Find(posted.hwnd)) return;
  if (IsInputMessage(posted.message)) {
    Message message{posted.hwnd, posted.message, posted.wParam, posted.lParam};
    // The pre-translators get the copy and the dialog keys get the posted original; what is sent
    // in the end is the copy.
    const bool swallowed = PreTranslated(message) || detail::HandleDialogKey(posted);
    // Released after the handlers above have run, so they still see the key as down, and also when
    // the message was swallowed, so it cannot stay stuck down.
    if (posted.message == WM_KEYUP && posted.wParam < 256) M().keys[posted.wParam] = false;
    // The handlers above may have closed the window, hence the second lookup.
    if (swallowed || !Find(posted.hwnd)) return;
    SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
    return;
  }
  SendMessage(posted.hwnd, posted.message, posted.wParam, posted.lParam);
}

// Paints at most one window for each call and returns at once, since a paint handler may create or
// destroy windows and upset the iteration. Hidden windows just lose their flag.
bool PaintOnePending() {
  for (auto& [value, w] : M().windows) {
    (void)value;
    if (!w->invalid) continue;
    if (!IsWindowVisible(w->hwnd)) {
      w->invalid = false;
      continue;
    }
    detail::PaintNow(w->hwnd, nullptr);
    return true;
  }
  return false;
}

bool FireDueTimer() {
  auto& timers = M().timers;
  if (timers.empty()) return false;
  const std::uint64_t now = TickMs();
  auto due = std::min_element(timers.begin(), timers.end(),
                              [](const detail::Timer& a, const detail::Timer& b) { return a.due < b.due; });
  if (due->due > now) return false;
  // Counts from now and not from the missed time, so a late timer does not fire in a burst: due at
  // 1000 with interval 100 and handled at 1350, it is next due at 1450.
  due->due = now + due->interval;
  // Copied before any outside code runs: the handler may call SetTimer or KillTimer, which can
  // leave the iterator dangling.
  const Hwnd hwnd = due->hwnd;
  const std::uintptr_t id = due->id;
  detail::CurrentBackend().TimersChanged();
  SendMessage(hwnd, WM_TIMER, id, 0);
  return true;
}

}  // namespace

namespace detail {

// Does one piece of work in a fixed order: posted messages, then painting, then timers. A timer
// therefore waits until the queue is empty. False means that nothing was left to do.
bool ProcessOne() {
  PostedMessage posted;
  if (Dequeue(posted)) {
    DispatchPosted(posted);
    return true;
  }
  if (!CurrentBackend().ShowsWindows() && PaintOnePending()) return true;
  return FireDueTimer();
}

void ProcessAll() {
  while (ProcessOne()) {
  }
}

// The time is on the TickMs clock and may already have passed; no value means there are no timers.
std::optional<std::uint64_t> NextTimerDue() {
  std::optional<std::uint64_t> next;
  for (const Timer& t : M().timers)
    if (!next || t.due < *next) next = t.due;
  return next;
}

bool DialogEnded(Hwnd dialog) {
  DialogData* data = DialogOf(dialog);
  // A dialog without data counts as ended, so a caller waiting for the end does not wait for one
  // that is gone.
  return !data || data->ended;
}

void RunModal(Hwnd dialog) {
  M().modalStack.push_back(dialog);
  CurrentBackend().RunModal(dialog);
  // Erases by value, so the right entry goes even if it is no longer the last.
  std::erase(M().modalStack, dialog);
}

}  // namespace detail

// Calls the window procedure directly, past the queue and before returning. An unknown window
// answers 0, which a caller cannot tell from a real 0.
LResult SendMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  detail::Window* w = Find(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

LResult SendDlgItemMessage(Hwnd dialog, int id, unsigned message, WParam wParam, LParam lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

bool PostMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  // Enqueue lets a null handle through for PostQuitMessage, so it has to be refused here.
  if (!hwnd) return false;
  if (!detail::Enqueue({hwnd, message, wParam, lParam})) return false;
  detail::CurrentBackend().Posted();
  return true;
}

void PostQuitMessage(int code) {
  detail::Enqueue({Hwnd{}, WM_QUIT, static_cast<WParam>(code), 0});
  detail::CurrentBackend().Posted();
}

void PumpMessages() {
  detail::NoteUiThread();
  detail::CurrentBackend().Pump();
}

int RunMessageLoop() {
  detail::NoteUiThread();
  // Cleared before the loop so an earlier quit does not count, and again afterwards so this one
  // does not reach an outer loop. The result is -1 when the loop ended without WM_QUIT.
  M().quit = false;
  detail::CurrentBackend().RunLoop();
  const bool quit = M().quit;
  M().quit = false;
  return quit ? M().quitCode : -1;
}

std::uintptr_t SetTimer(Hwnd hwnd, std::uintptr_t id, unsigned ms) {
  if (!Find(hwnd)) return 0;
  // At least 1 ms: with an interval of 0 the timer would be due again at once and ProcessAll would
  // never run dry.
  const unsigned interval = std::max(1u, ms);
  auto& timers = M().timers;
  // The window and id together name a timer; setting it again replaces the interval and restarts
  // the countdown.
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const detail::Timer& t) { return t.hwnd == hwnd && t.id == id; });
  const detail::Timer timer{hwnd, id, interval, TickMs() + interval};
  if (it == timers.end())
    timers.push_back(timer);
  else
    *it = timer;
  detail::CurrentBackend().TimersChanged();
  return id;
}

bool KillTimer(Hwnd hwnd, std::uintptr_t id) {
  const auto removed = std::erase_if(M().timers, [&](const detail::Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (removed) detail::CurrentBackend().TimersChanged();
  return removed > 0;
}

bool WaitMessage(unsigned timeoutMs) { return detail::WaitForPosted(static_cast<int>(timeoutMs)); }

std::optional<std::uint64_t> NextTimerDue() { return detail::NextTimerDue(); }

// Down is reported as -32768, the top bit of a short, so callers can test for a negative value.
// The generic Shift, Control and Alt codes also count as down when just the left or right key is.
short GetKeyState(unsigned virtualKey) {
  const auto& keys = M().keys;
  bool down = virtualKey < 256 && keys[virtualKey];
  if (virtualKey == VK_SHIFT) down = down || keys[VK_LSHIFT] || keys[VK_RSHIFT];
  if (virtualKey == VK_CONTROL) down = down || keys[VK_LCONTROL] || keys[VK_RCONTROL];
  if (virtualKey == VK_MENU) down = down || keys[VK_LMENU] || keys[VK_RMENU];
  return down ? static_cast<short>(-32768) : static_cast<short>(0);
}

}  // namespace platform::ui
