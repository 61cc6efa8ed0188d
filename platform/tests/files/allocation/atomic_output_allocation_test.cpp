// Committing an output while memory runs out: whichever allocation of the
// commit fails, either the commit throws std::bad_alloc and the earlier file
// stays as it was, or the file is the new one and the commit says so, with
// its creator recorded. Never a replaced file and a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "platform/base/identity.h"
#include "platform/files/atomic_output.h"
#include "platform/files/files.h"
#include "platform/files/windows_path.h"
#include "platform/testing/failing_allocations.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

class AtomicOutputAllocationTest : public testing::PlatformTest {};

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string Contents(const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

// Everything in the folder but the output itself: a temporary file left.
std::size_t OthersIn(const std::filesystem::path& folder, const std::string& name) {
  std::size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.path().filename() != name;
  return n;
}

TEST_F(AtomicOutputAllocationTest, EveryFailedAllocationOfACommitLeavesTheEarlierFileOrTheNewOne) {
  const std::string path = "C:\\Prints\\job.vlp";
  ASSERT_TRUE(CreateFolders("C:\\Prints"));
  const std::filesystem::path folder = HostPath("C:\\Prints");
  int failures = 0;
  bool committed = false;
  for (long granted = 0; granted < 1000 && !committed; ++granted) {
    ASSERT_TRUE(WriteWholeFile(path, Bytes("the earlier print")));
    bool threw = false, struck = false;
    {
      AtomicOutput out(path);
      ASSERT_TRUE(out.Write(Bytes("the new print")));
      const testing::AllocationFailure failure(granted);
      try {
        committed = out.Commit();
        EXPECT_TRUE(committed) << "allocation " << granted << ": " << out.error().message();
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      struck = failure.struck();
    }
    EXPECT_EQ(threw, struck) << "allocation " << granted;
    EXPECT_EQ(OthersIn(folder, "job.vlp"), 0u) << "allocation " << granted;
    if (threw) {
      ++failures;
      committed = false;
      EXPECT_EQ(Contents(path), "the earlier print") << "allocation " << granted;
    } else {
      EXPECT_EQ(Contents(path), "the new print") << "allocation " << granted;
      EXPECT_EQ(FileCreator(path), Identity::LoggedOnUser) << "allocation " << granted;
    }
  }
  EXPECT_TRUE(committed) << "the commit went through once enough allocations were granted";
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace platform
