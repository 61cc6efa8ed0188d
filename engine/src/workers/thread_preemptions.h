// How often the calling thread was taken off its processor while it could
// have gone on running: the system's count of involuntary context switches.
// A thread that waits or sleeps gives its processor up of its own accord,
// which is not counted; on a machine with a processor free for every thread
// that wants one the count barely moves.
#pragma once

#include <sys/resource.h>

#include <cstdint>

namespace engine {

inline std::int64_t ThreadPreemptions() {
  rusage usage{};
  if (getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
  return usage.ru_nivcsw;
}

}  // namespace engine
