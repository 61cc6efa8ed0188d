// The test binary's own pthread_create, which fails where a test asks it to
// and otherwise hands the call to the next definition (the system's, or a
// sanitizer's in front of it).
#include "platform/testing/failing_thread_starts.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>

namespace {
thread_local long tStartsLeft = -1;  // starts still granted; -1: none fails

using CreateFn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
  if (tStartsLeft >= 0 && tStartsLeft-- == 0) return EAGAIN;
  static const auto next = reinterpret_cast<CreateFn>(dlsym(RTLD_NEXT, "pthread_create"));
  if (!next) return EAGAIN;
  return next(thread, attributes, start, argument);
}

namespace platform::testing {

ThreadStartFailure::ThreadStartFailure(long granted) : armed_(granted >= 0) { tStartsLeft = granted >= 0 ? granted : -1; }

ThreadStartFailure::~ThreadStartFailure() { tStartsLeft = -1; }

bool ThreadStartFailure::struck() const { return armed_ && tStartsLeft < 0; }

}  // namespace platform::testing
