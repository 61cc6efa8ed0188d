// Which library messages and driver codes px-print reports as memory that
// ran out.
#include <gtest/gtest.h>

#include "host/memory_failure.h"

namespace pxprint {
namespace {

TEST(MemoryFailure, LibraryMessages) {
  struct Case {
    const char* message;
    bool ranOut;
  };
  const Case cases[] = {
      {"vips_tracked: out of memory --- size == 3MB", true},
      {"glib: Error creating thread: Resource temporarily unavailable", true},
      {"libicudata.so.72: failed to map segment from shared object", true},
      {"GSlice: failed to allocate 1008 bytes: Cannot allocate memory", true},
      {"pngload: file is truncated", false},
      {"VipsForeignLoad: \"x.png\" is not a known file format", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SaysMemoryRanOut(c.message), c.ranOut) << c.message;
}

TEST(MemoryFailure, DriverCodes) {
  EXPECT_TRUE(IsNoMemoryCode(-24));    // the engine's session could not be made
  EXPECT_TRUE(IsNoMemoryCode(-3));     // the driver's own: no memory for the job's output
  EXPECT_FALSE(IsNoMemoryCode(-701));  // a look-up table that cannot be opened
  EXPECT_FALSE(IsNoMemoryCode(-422));  // a platen size the printer does not take
  EXPECT_FALSE(IsNoMemoryCode(0));
}

}  // namespace
}  // namespace pxprint
