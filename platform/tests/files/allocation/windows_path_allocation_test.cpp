// Mapping a path while memory runs out: the mapping throws std::bad_alloc to
// its caller, whichever allocation fails, and the process goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <string>

#include "platform/testing/failing_allocations.h"
#include "platform/testing/platform_fixture.h"
#include "platform/files/windows_path.h"

namespace platform {
namespace {

class WindowsPathAllocationTest : public testing::PlatformTest {};

TEST_F(WindowsPathAllocationTest, EveryFailedAllocationOfTheWalkReachesTheCaller) {
  // A folder of many long names, so that matching a name ignoring case reads
  // every entry before it finds the one asked for.
  const std::filesystem::path folder = root() / "c" / "Colour Data Of The Printer";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 40; ++i)
    std::ofstream(folder / ("calibration table number " + std::to_string(i) + ".bin")) << i;
  std::ofstream(folder / "Wanted Table.bin") << "x";
  const std::filesystem::path wanted = folder / "Wanted Table.bin";

  int failures = 0;
  bool mapped = false;
  for (long granted = 0; granted < 10000 && !mapped; ++granted) {
    std::filesystem::path host;
    bool threw = false;
    bool struck = false;
    {
      const testing::AllocationFailure failure(granted);
      try {
        host = HostPath("c:\\COLOUR DATA OF THE PRINTER\\wanted table.BIN");
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      struck = failure.struck();
    }
    EXPECT_EQ(threw, struck) << "allocation " << granted;
    if (threw) {
      ++failures;
    } else {
      EXPECT_EQ(host, wanted) << "allocation " << granted;
      mapped = !struck;
    }
  }
  EXPECT_TRUE(mapped) << "the path mapped once enough allocations were granted";
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace platform
