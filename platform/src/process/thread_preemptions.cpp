// The calling thread's involuntary context switches, from its resource use.
#include "platform/process/thread_preemptions.h"

#include <sys/resource.h>

namespace platform {

std::int64_t ThreadPreemptions() {
  rusage usage{};
  if (getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
  return usage.ru_nivcsw;
}

}  // namespace platform
