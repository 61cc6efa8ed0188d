// The heap of a host's plug-in records.
#include "platform/com/plugin_heap.h"

#include <algorithm>
#include <new>


namespace platform {

// Hands out zeroed memory blocks and keeps each in the heap object's own list, which a mutex
// guards, until it is freed by its address.
std::size_t PluginHeap::blocks() const {
  std::lock_guard lock(mutex_);
  return blocks_.size();
}

void* HeapAlloc(void* heap, unsigned, std::size_t size) {
  if (!heap) return nullptr;
  auto& self = *static_cast<PluginHeap*>(heap);
  // A size of 0 still gets one byte, so that its block has an address to be freed by.
  std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[std::max<std::size_t>(size, 1)]());
  if (!block) return nullptr;
  std::lock_guard lock(self.mutex_);
  self.blocks_.push_back(std::move(block));
  return self.blocks_.back().get();
}

bool HeapFree(void* heap, unsigned, void* block) {
  if (!heap || !block) return false;
  auto& self = *static_cast<PluginHeap*>(heap);
  std::lock_guard lock(self.mutex_);
  // A pointer that is not in the list is refused and never reaches delete.
  const auto it = std::find_if(self.blocks_.begin(), self.blocks_.end(),
                               [block](const auto& b) { return b.get() == block; });
  if (it == self.blocks_.end()) return false;
  self.blocks_.erase(it);
  return true;
}

}  // namespace platform
