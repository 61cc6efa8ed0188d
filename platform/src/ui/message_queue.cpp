// The posted-message queue: one mutex and a condition for waiters.
#include "message_queue.h"

#include "dispatch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

namespace platform::ui::detail {
namespace {

struct Queue {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<PostedMessage> messages;
  // Handles that exist, kept under the queue's mutex so that other threads can be checked without
  // touching the window model.
  std::set<std::uint32_t> live;
};

Queue& Q() {
  static Queue queue;
  return queue;
}

}  // namespace

bool Enqueue(const PostedMessage& message) {
  Queue& q = Q();
  {
    std::lock_guard lock(q.mutex);
    // A null handle passes, which is how WM_QUIT gets in.
    if (message.hwnd && !q.live.contains(message.hwnd.value)) return false;
    q.messages.push_back(message);
  }
  // Notified after the lock is released, so a woken thread need not wait for it.
  q.posted.notify_all();
  return true;
}

bool Dequeue(PostedMessage& message) {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  if (q.messages.empty()) return false;
  message = q.messages.front();
  q.messages.pop_front();
  return true;
}

bool WaitForPosted(int ms) {
  Queue& q = Q();
  std::unique_lock lock(q.mutex);
  // The predicate covers messages queued before the wait and spurious wakeups. Nothing is dequeued
  // here.
  return q.posted.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !q.messages.empty(); });
}

void ClearQueue() {
  Queue& q = Q();
  std::deque<PostedMessage> dropped;
  {
    std::lock_guard lock(q.mutex);
    // Swapped out under the lock and answered after it, so DropMessageBoxRequest does not run with
    // the mutex held.
    dropped.swap(q.messages);
  }
  // A thread waiting for a message box gets its answer all the same.
  for (const PostedMessage& message : dropped)
    if (message.message == kMessageBoxRequest) DropMessageBoxRequest(message.lParam);
}

// Shares the mutex with Dequeue, so a request is either withdrawn or dispatched, not both.
bool Withdraw(unsigned message, LParam lParam) {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  const auto it = std::find_if(q.messages.begin(), q.messages.end(), [&](const PostedMessage& m) {
    return m.message == message && m.lParam == lParam;
  });
  if (it == q.messages.end()) return false;
  q.messages.erase(it);
  return true;
}

// Messages already queued for a removed handle stay; DispatchPosted drops them.
void NoteLive(Hwnd hwnd, bool live) {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  if (live)
    q.live.insert(hwnd.value);
  else
    q.live.erase(hwnd.value);
}

}  // namespace platform::ui::detail
