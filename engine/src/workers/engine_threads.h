// How many threads a session of the engine works with.
//
// The environment variable PX315_ENGINE_THREADS sets them: a number from 1
// (the session's own thread alone, as the engine always worked) up to
// kMaxEngineThreads (larger numbers count as that). Without it, or with
// anything else in it, a session uses one thread per processor, at most
// kMaxEngineThreads. The bytes a session writes never depend on it.
#pragma once

#include <cstdint>

#include "engine_threads_setting.h"

namespace engine {

// The thread count for a session opened now.
std::int32_t EngineThreadCount();

}  // namespace engine
