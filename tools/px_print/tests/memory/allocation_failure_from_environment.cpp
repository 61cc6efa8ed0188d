// px-print's allocations failing where a test asks, through the environment:
// PX315_TEST_FAIL_ALLOCATION="N once" fails the process's allocation number
// N (counted from 0 over every thread, from the program's start), "N on"
// that one and every later one; "count" fails none and says at the end how
// many there were ("allocations: N" on standard error). Linked into a test
// build of px-print only, with px_failing_allocations.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/testing/failing_allocations.h"

namespace {

using platform::testing::ProcessAllocationFailure;

// Made once before main and never destroyed: the count runs to the exit.
ProcessAllocationFailure* gFailure = nullptr;

void SayCount() {
  std::fprintf(stderr, "allocations: %llu\n", static_cast<unsigned long long>(gFailure->counted()));
}

const bool gArmed = [] {
  const char* setting = std::getenv("PX315_TEST_FAIL_ALLOCATION");
  if (!setting) return false;
  if (std::string_view(setting) == "count") {
    gFailure = new ProcessAllocationFailure(-1, false);
    std::atexit(SayCount);
    return true;
  }
  char* end = nullptr;
  const long number = std::strtol(setting, &end, 10);
  if (end == setting || number < 0 || (std::strcmp(end, " once") != 0 && std::strcmp(end, " on") != 0)) {
    std::fprintf(stderr, "PX315_TEST_FAIL_ALLOCATION: give \"N once\", \"N on\" or \"count\"\n");
    std::exit(2);
  }
  gFailure = new ProcessAllocationFailure(number, std::strcmp(end, " on") == 0);
  return true;
}();

}  // namespace
