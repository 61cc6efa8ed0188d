// The session's thread count from PX315_ENGINE_THREADS.
#include "engine_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace engine {
namespace {

// Gives the variable valid, oversized and malformed values in turn and checks the count that
// EngineThreadCount derives from it at each call.
TEST(EngineThreadsTest, TheVariableSetsTheCountWithinItsRange) {
  // Copied into a string because setenv may invalidate what getenv returned.
  const std::string old = std::getenv(kEngineThreadsVariable) ? std::getenv(kEngineThreadsVariable) : "";
  // hardware_concurrency may return 0 if it can't tell; the clamp makes that 1.
  const int processors = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  struct Case {
    const char* value;  // nullptr: not set
    int threads;        // 0: one per processor
  };
  // 99 is cut to 8, but zero, negatives and malformed text fall back to the processor count.
  const Case cases[] = {{nullptr, 0}, {"1", 1}, {"3", 3}, {"8", 8}, {"99", 8}, {"0", 0},
                        {"-2", 0},    {"", 0},  {"four", 0}, {"4x", 0}, {" 4", 0}};
  for (const Case& c : cases) {
    if (c.value)
      setenv(kEngineThreadsVariable, c.value, 1);
    else
      unsetenv(kEngineThreadsVariable);
    EXPECT_EQ(EngineThreadCount(), c.threads ? c.threads : processors) << (c.value ? c.value : "(not set)");
  }
  if (old.empty())
    unsetenv(kEngineThreadsVariable);
  else
    setenv(kEngineThreadsVariable, old.c_str(), 1);
}

}  // namespace
}  // namespace engine
