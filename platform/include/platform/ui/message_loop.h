// Messages sent and posted, the loops that dispatch them, timers and the
// keyboard's state.
//
// Sent messages go straight to the window procedure. Posted messages wait in
// one queue in the order they were posted and are dispatched by the running
// loop (a modal dialog's, RunMessageLoop or PumpMessages); key messages pass
// the active dialog's pre-translation and dialog keys (Esc, Enter, Tab)
// first. When the queue is empty, windows waiting to be painted get
// WM_PAINT, then due timers WM_TIMER. Timers run on the layer's clock
// (platform/time/clock.h), so a test's fake clock makes them fire.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/ui_types.h"

namespace platform::ui {

LResult SendMessage(Hwnd hwnd, unsigned message, WParam wParam = 0, LParam lParam = 0);
LResult SendDlgItemMessage(Hwnd dialog, int id, unsigned message, WParam wParam = 0, LParam lParam = 0);
// Safe from any thread; false when the window does not exist.
bool PostMessage(Hwnd hwnd, unsigned message, WParam wParam = 0, LParam lParam = 0);
// Ends RunMessageLoop with `code`.
void PostQuitMessage(int code);

// Dispatches what is waiting (posted messages, paints, due timers) without
// waiting for more; what long operations call to keep their windows alive.
void PumpMessages();
// Dispatches until PostQuitMessage; the loop of a program whose windows are
// modeless. Returns the quit code.
int RunMessageLoop();

// Waits, in real time, until a message is posted (from any thread) or
// `timeoutMs` pass; true when one is waiting. What a UI thread that waits for
// a worker calls between pumps.
bool WaitMessage(unsigned timeoutMs);

// Starts or restarts timer `id` of `hwnd`: WM_TIMER every `ms` milliseconds
// (at least 1) until KillTimer. Returns `id`, or 0 when the window does not
// exist.
std::uintptr_t SetTimer(Hwnd hwnd, std::uintptr_t id, unsigned ms);
bool KillTimer(Hwnd hwnd, std::uintptr_t id);
// When the next timer falls due on the layer's clock, if any timer runs.
std::optional<std::uint64_t> NextTimerDue();

// The state of a key at the time of the message being handled: the high bit
// (negative result) when it is down. VK_SHIFT and VK_CONTROL are down when
// either of their left and right keys is.
short GetKeyState(unsigned virtualKey);

}  // namespace platform::ui
