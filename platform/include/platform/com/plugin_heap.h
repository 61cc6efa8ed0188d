// The heap a host hands to a plug-in for the records it gives back (option
// types, item names): blocks live until the heap is destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

inline constexpr unsigned HEAP_ZERO_MEMORY = 0x8;

// A heap of the host; its handle is its address.
class PluginHeap {
 public:
  PluginHeap() = default;
  PluginHeap(const PluginHeap&) = delete;
  PluginHeap& operator=(const PluginHeap&) = delete;
  void* handle() { return this; }
  std::size_t blocks() const;

 private:
  friend void* HeapAlloc(void* heap, unsigned flags, std::size_t size);
  friend bool HeapFree(void* heap, unsigned flags, void* block);
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

// A block of `size` bytes (zeroed with HEAP_ZERO_MEMORY, zeroed anyway
// here), or null for a null heap or when memory is short.
void* HeapAlloc(void* heap, unsigned flags, std::size_t size);
// Frees a block of the heap early; false for a block it does not hold.
bool HeapFree(void* heap, unsigned flags, void* block);

}  // namespace platform
