// Stale copies of our set-up information: recognised by their third word,
// exactly, within a bounded word length; only ours are removed.
#include "oem_infs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/testing/platform_fixture.h"

namespace install {
namespace {

class OemInfsTest : public platform::testing::PlatformTest {
 protected:
  // The text goes out byte for byte, so the tabs, form feeds and bare line feeds of the cases
  // reach the reader unchanged.
  static void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(platform::WriteWholeFile("C:\\Windows\\INF\\" + name, std::vector<std::uint8_t>(text.begin(), text.end())));
  }
};

TEST_F(OemInfsTest, TheThirdWordMustBeOurFileNameExactly) {
  struct Case {
    const char* name;
    std::string text;
    bool own;
  };
  // Words are split at whitespace, so "; Set-up PX315.inf" has our name third, while "Set up"
  // pushes it to fourth place. With fewer than three words the last one found decides. The length
  // bound covers the earlier words too: 207 characters pass, 208 make the file not ours even
  // though its third word matches.
  const Case cases[] = {
      {"ours", "; Set-up PX315.inf of the driver\r\n[Version]\r\n", true},
      {"other whitespace", "\n\t;\r\n  Set-up\v\fPX315.inf", true},
      {"other case", "; Set-up px315.inf\r\n", false},
      {"fourth word", "; Set up PX315.inf\r\n", false},
      {"two words, the last ours", "; PX315.inf", true},
      {"one word", "PX315.inf", true},
      {"empty", "", false},
      {"only blanks", "   \r\n\t", false},
      {"another driver's", "; Copyright 2004 Contoso\r\n", false},
      {"a word of 207 characters", std::string(207, 'x') + " b PX315.inf", true},
      {"a word of 208 characters", std::string(208, 'x') + " b PX315.inf", false},
      {"a third word of 4 KiB", "; a " + std::string(4096, 'y'), false},
  };
  for (const Case& c : cases) {
    // Every case reuses one file name, so each write must replace the previous text completely.
    Write("oem1.inf", c.text);
    EXPECT_EQ(IsOwnOemInf("C:\\Windows\\INF\\oem1.inf"), c.own) << c.name;
  }
  // A file that cannot be found counts as not ours.
  EXPECT_FALSE(IsOwnOemInf("C:\\Windows\\INF\\missing.inf"));
}

TEST_F(OemInfsTest, OnlyOurOwnOemCopiesAreRemoved) {
  // Removal needs both an oem-number name, in either letter case, and our third word. The next
  // four entries each vary one of these: upper case, another maker's text, our text under a
  // different name, and a folder with a matching name.
  Write("oem0.inf", "; Set-up PX315.inf old\r\n");
  Write("OEM7.INF", "; Set-up PX315.inf older\r\n");
  Write("oem2.inf", "; Another printer's set-up\r\n");
  Write("PX-315.inf", "; Set-up PX315.inf not a copy\r\n");
  ASSERT_TRUE(platform::CreateFolders("C:\\Windows\\INF\\oem3.inf"));
  CleanOemInfs();
  EXPECT_FALSE(platform::FileExists("C:\\Windows\\INF\\oem0.inf"));
  EXPECT_FALSE(platform::FileExists("C:\\Windows\\INF\\OEM7.INF"));
  EXPECT_TRUE(platform::FileExists("C:\\Windows\\INF\\oem2.inf"));
  EXPECT_TRUE(platform::FileExists("C:\\Windows\\INF\\PX-315.inf"));
  EXPECT_TRUE(platform::FolderExists("C:\\Windows\\INF\\oem3.inf"));
}

}  // namespace
}  // namespace install
