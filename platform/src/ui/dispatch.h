// The steps of the message loops, shared by the loops, the backends and the
// dialog manager.
#pragma once

#include <cstdint>
#include <optional>

#include "message_queue.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_types.h"

namespace platform::ui::detail {

// One step: a posted message, else (headless) a window's paint, else a due
// timer. False when there was nothing to do.
bool ProcessOne();
// Steps until there is nothing left to do.
void ProcessAll();
// Sends WM_PAINT to `hwnd` with `canvas` as its paint canvas; headless
// (null canvas) the painting is recorded.
void PaintNow(Hwnd hwnd, Canvas* canvas);
std::optional<std::uint64_t> NextTimerDue();
// Runs the loop of a modal dialog until it ends.
void RunModal(Hwnd dialog);
bool DialogEnded(Hwnd dialog);
// The dialog keys (Esc, Enter, Tab) of a key message; true when used
// (dialog_box.cpp).
bool HandleDialogKey(const PostedMessage& message);
// A message box another thread asked for (kMessageBoxRequest): shown on this
// thread, its answer handed back; or, when the queue is cleared before it is
// shown, answered 0 (message_box.cpp).
void ShowRequestedMessageBox(LParam request);
void DropMessageBoxRequest(LParam request);

}  // namespace platform::ui::detail
