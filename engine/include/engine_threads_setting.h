// The setting of the engine's thread count that a host may check before it
// opens a session: the environment variable PX315_ENGINE_THREADS, a number
// from 1 (the session's own thread alone) up to kMaxEngineThreads.
#pragma once

#include <cstdint>

namespace engine {

inline constexpr const char* kEngineThreadsVariable = "PX315_ENGINE_THREADS";
inline constexpr std::int32_t kMaxEngineThreads = 8;

}  // namespace engine
