// The thread count of a session: the processors, capped by PX315_ENGINE_THREADS.
#include "engine_threads.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace engine {

// Takes the processor count as the default and lets a valid environment setting replace it, even
// with a larger number, up to kMaxEngineThreads.
std::int32_t EngineThreadCount() {
  const std::int32_t processors =
      std::clamp(static_cast<std::int32_t>(std::thread::hardware_concurrency()), 1, kMaxEngineThreads);
  const char* text = std::getenv(kEngineThreadsVariable);
  if (!text || !*text) return processors;
  std::int32_t cap = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, cap);
  // The whole text must be a number: "4x" stops early and is ignored.
  if (error != std::errc{} || stop != end || cap < 1) return processors;
  return std::min(cap, kMaxEngineThreads);
}

}  // namespace engine
