// A short busy wait before a worker sleeps.
//
// The engine's workers hand steps to one another every few tens of
// microseconds; putting a thread to sleep and waking it again costs about as
// much, and more on a loaded or virtual machine. A thread that runs out of
// work first watches for a change for a moment, and sleeps only when none
// comes.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Watches `changed()` for up to `limit`; whether it came true.
template <class Changed>
bool SpinUntil(std::chrono::nanoseconds limit, Changed changed) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (std::uint32_t round = 1;; ++round) {
    if (changed()) return true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
    if (round % 64 == 0 && std::chrono::steady_clock::now() >= end) return changed();
  }
}

}  // namespace engine
