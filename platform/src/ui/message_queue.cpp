// The posted-message queue: one mutex and a condition for waiters.
#include "message_queue.h"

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
    if (message.hwnd && !q.live.contains(message.hwnd.value)) return false;
    q.messages.push_back(message);
  }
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
  return q.posted.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !q.messages.empty(); });
}

void ClearQueue() {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  q.messages.clear();
}

void NoteLive(Hwnd hwnd, bool live) {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  if (live)
    q.live.insert(hwnd.value);
  else
    q.live.erase(hwnd.value);
}

}  // namespace platform::ui::detail
