// The queue of posted messages, shared with other threads.
#pragma once

#include "platform/ui/ui_types.h"

namespace platform::ui::detail {

// Internal requests that travel through the queue from other threads.
inline constexpr unsigned kInvalidateRequest = 0x7FFF0001;
// A message box another thread asks for; lParam is its request (message_box.cpp).
inline constexpr unsigned kMessageBoxRequest = 0x7FFF0002;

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
// Takes a waiting message back out of the queue; false when it is no longer
// there (a loop has dequeued it).
bool Withdraw(unsigned message, LParam lParam);

// The handles that exist, as other threads may ask.
void NoteLive(Hwnd hwnd, bool live);

}  // namespace platform::ui::detail
