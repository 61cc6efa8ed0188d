// Changing a file while memory runs out: whichever allocation fails, either
// the call throws std::bad_alloc and the files are as they were, or the
// change is done and the call says so, with the creator's record moved
// along. Never a changed file and a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>

#include "platform/base/identity.h"
#include "platform/files/atomic_output.h"
#include "platform/files/files.h"
#include "platform/files/windows_path.h"
#include "platform/testing/failing_allocations.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

class FileChangeAllocationTest : public testing::PlatformTest {};

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string Contents(const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

// The folder's entries: the files the test expects, and a temporary file
// that was left.
std::size_t Entries(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_regular_file();
  return n;
}

TEST_F(FileChangeAllocationTest, EveryFailedAllocationLeavesTheFilesAsTheyWereOrChanged) {
  const std::string job = "C:\\Prints\\job.vlp", saved = "C:\\Prints\\saved.vlp";
  struct Case {
    const char* what;
    std::function<bool()> change;  // under the failure; may throw std::bad_alloc
    // Where the files are before and after: job.vlp's and saved.vlp's contents.
    std::string jobBefore, savedBefore, jobAfter, savedAfter;
    std::optional<Identity> savedCreatorAfter;
  };
  std::optional<AtomicOutput> out;
  const Case cases[] = {
      {"an output's commit", [&] { return out->Commit(); }, "the earlier print", "(none)", "the new print", "(none)",
       std::nullopt},
      {"a move", [&] { return MoveFile(job, saved); }, "the earlier print", "(none)", "(none)", "the earlier print",
       Identity::LoggedOnUser},
      {"a deletion", [&] { return DeleteFile(job); }, "the earlier print", "(none)", "(none)", "(none)",
       std::nullopt},
  };
  ASSERT_TRUE(CreateFolders("C:\\Prints"));
  const std::filesystem::path folder = HostPath("C:\\Prints");
  for (const Case& c : cases) {
    int failures = 0;
    bool changed = false;
    for (long granted = 0; granted < 1000 && !changed; ++granted) {
      DeleteFile(saved);
      ASSERT_TRUE(WriteWholeFile(job, Bytes("the earlier print")));
      out.emplace(job);
      ASSERT_TRUE(out->Write(Bytes("the new print")));
      bool threw = false, struck = false;
      {
        const testing::AllocationFailure failure(granted);
        try {
          changed = c.change();
          EXPECT_TRUE(changed) << c.what << ", allocation " << granted;
        } catch (const std::bad_alloc&) {
          threw = true;
        }
        struck = failure.struck();
      }
      out.reset();
      const std::string at = std::string(c.what) + ", allocation " + std::to_string(granted);
      EXPECT_EQ(threw, struck) << at;
      if (threw) {
        ++failures;
        changed = false;
        EXPECT_EQ(Contents(job), c.jobBefore) << at;
        EXPECT_EQ(Contents(saved), c.savedBefore) << at;
      } else {
        EXPECT_EQ(Contents(job), c.jobAfter) << at;
        EXPECT_EQ(Contents(saved), c.savedAfter) << at;
        if (c.jobAfter != "(none)") {
          EXPECT_EQ(FileCreator(job), Identity::LoggedOnUser) << at;
        }
        EXPECT_EQ(FileCreator(saved), c.savedCreatorAfter) << at;
      }
      EXPECT_EQ(Entries(folder), (Contents(job) != "(none)") + (Contents(saved) != "(none)")) << at;
    }
    EXPECT_TRUE(changed) << c.what << " went through once enough allocations were granted";
    EXPECT_GT(failures, 0) << c.what;
  }
}

}  // namespace
}  // namespace platform
