// Folder listings by pattern, and whole-file copies.
#include "platform/files/folder_listing.h"

#include <gtest/gtest.h>

#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/base/last_error.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

// Checks NameMatchesPattern on its own, then ListFolder and CopyWholeFile on files in the
// fixture's root. Faults are chosen by a piece of the path, which lets a test fail the target of a
// copy while its source stays readable. Failures show as an empty optional or false, and for
// copies also in the thread's last error.
class FolderListingTest : public testing::PlatformTest {};

// The whole name has to match: oem1.inf.bak fails for its tail, xoem1.inf for its head. A star may
// stand for nothing, as in oem.inf, while a question mark takes one character, so oem12.inf does
// not fit oem?.inf. In oemoem.inf.inf the star must reach past the first .inf.
TEST_F(FolderListingTest, PatternsMatchAsTheSystemMatchesThem) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"oem12.inf", "oem*.inf", true},   {"OEM3.INF", "oem*.inf", true},     {"oem.inf", "oem*.inf", true},
      {"oem1.inf.bak", "oem*.inf", false}, {"xoem1.inf", "oem*.inf", false}, {"oem1.inf", "oem?.inf", true},
      {"oem12.inf", "oem?.inf", false},  {"a.b.inf", "*.inf", true},         {"anything", "*", true},
      {"", "*", true},                    {"oemoem.inf.inf", "oem*.inf", true}, {"abc", "a*b*c*", true},
      {"abx", "a*b*c", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NameMatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST_F(FolderListingTest, ListsMatchingEntriesSortedWithTheirKind) {
  const std::uint8_t bytes[] = {'x'};
  ASSERT_TRUE(WriteWholeFile("C:\\Windows\\INF\\oem2.inf", bytes));
  ASSERT_TRUE(WriteWholeFile("C:\\Windows\\INF\\OEM1.INF", bytes));
  ASSERT_TRUE(WriteWholeFile("C:\\Windows\\INF\\ntprint.inf", bytes));
  // A folder that fits the pattern is listed too, with isFolder set.
  ASSERT_TRUE(CreateFolders("C:\\Windows\\INF\\oem9.inf"));
  const auto entries = ListFolder("C:\\Windows\\inf", "oem*.inf");
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].name, "OEM1.INF");
  EXPECT_EQ((*entries)[1].name, "oem2.inf");
  EXPECT_FALSE((*entries)[1].isFolder);
  EXPECT_EQ((*entries)[2].name, "oem9.inf");
  EXPECT_TRUE((*entries)[2].isFolder);
  // A missing folder gives no list at all, which a caller can tell from an empty one.
  EXPECT_FALSE(ListFolder("C:\\Windows\\No Such Folder").has_value());
  InjectFault(Fault::FileOpen, "INF");
  EXPECT_FALSE(ListFolder("C:\\Windows\\INF").has_value());
}

TEST_F(FolderListingTest, CopiesAreWholeOrLeaveTheTargetAsItWas) {
  const std::uint8_t source[] = {1, 2, 3}, old[] = {9};
  ASSERT_TRUE(WriteWholeFile("C:\\Windows\\a.dll", source));
  ASSERT_TRUE(WriteWholeFile("C:\\Windows\\System32\\a.dll", old));
  // System32 is in the target's path and not in the source's, so the source can be read and the
  // write is what fails.
  InjectFault(Fault::FileWrite, "System32");
  EXPECT_FALSE(CopyWholeFile("C:\\Windows\\a.dll", "C:\\Windows\\System32\\a.dll"));
  EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
  EXPECT_EQ(ReadWholeFile("C:\\Windows\\System32\\a.dll"), (std::vector<std::uint8_t>{9}));
  // Cleared first, so that the next error comes from the missing source.
  ClearFaults();
  EXPECT_FALSE(CopyWholeFile("C:\\Windows\\missing.dll", "C:\\Windows\\System32\\a.dll"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(CopyWholeFile("C:\\Windows\\a.dll", "C:\\Windows\\System32\\a.dll"));
  EXPECT_EQ(ReadWholeFile("C:\\Windows\\System32\\a.dll"), (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace platform
