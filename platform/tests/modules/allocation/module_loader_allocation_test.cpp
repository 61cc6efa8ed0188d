// Loading a library while memory runs out: the load throws std::bad_alloc
// to its caller, whichever allocation fails, and the process goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "platform/modules/module_loader.h"
#include "platform/testing/failing_allocations.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

class ModuleLoaderAllocationTest : public testing::PlatformTest {};

TEST_F(ModuleLoaderAllocationTest, EveryFailedAllocationOfALoadReachesTheCaller) {
  // The build's folder, where the probe library lies, named with its
  // closing separator as a module's folder often is.
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  int failures = 0;
  bool loaded = false;
  for (long granted = 0; granted < 1000 && !loaded; ++granted) {
    bool threw = false;
    bool struck = false;
    {
      const testing::AllocationFailure failure(granted);
      try {
        loaded = LoadLibraryFrom(folder, "PxProbeDebugDlg.dll").loaded();
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      struck = failure.struck();
    }
    EXPECT_EQ(threw, struck) << "allocation " << granted;
    failures += threw ? 1 : 0;
  }
  EXPECT_TRUE(loaded) << "the library loaded once enough allocations were granted";
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace platform
