// The queue of posted messages, shared with other threads.
#pragma once

#include "platform/ui/ui_types.h"

namespace platform::ui::detail {

// Internal requests that travel through the queue from other threads.
inline constexpr unsigned kInvalidateRequest = 0x7FFF0001;

struct PostedMessage {
  Hwnd hwnd;
  unsigned message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

// Thread-safe. Enqueue answers false for a window that does not exist.
bool Enqueue(const PostedMessage& message);
bool Dequeue(PostedMessage& message);
// Blocks until a message is posted or `ms` pass; true when one is waiting.
bool WaitForPosted(int ms);
void ClearQueue();

// The handles that exist, as other threads may ask.
void NoteLive(Hwnd hwnd, bool live);

}  // namespace platform::ui::detail
