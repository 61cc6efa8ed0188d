// How often the calling thread was taken off its processor while it could
// have gone on running: the system's count of involuntary context switches.
// A thread that waits or sleeps gives its processor up of its own accord,
// which is not counted; on a machine with a processor free for every thread
// that wants one the count barely moves.
#pragma once

#include <cstdint>

namespace platform {

// The calling thread's count so far; 0 where the system keeps none.
std::int64_t ThreadPreemptions();

}  // namespace platform
