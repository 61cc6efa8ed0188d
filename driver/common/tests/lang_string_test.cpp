// Strings of the plug-in's own table in a chosen language.
#include "driver_common/lang_string.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace driver {
namespace {

// Looks up strings by module, number and language in small table files that the fixture writes
// into its own root folder. The module name is redirected to that folder, and the language is part
// of the file name. A lookup answers 0 or -100, and the tests also check what it leaves in the
// caller's buffer, inside and behind the stated room.
class LangStringTest : public platform::testing::PlatformTest {
 protected:
  LangStringTest() {
    // The doubled backslash puts a backslash and an n into the file; the loader turns the pair
    // into a line feed. Entry 207 has a number but no text.
    std::ofstream(root() / "K315Uni.1033.strings") << "200 Some of Printer Driver files are missing.\\nPlease reinstall.\n"
                                                  << "206 Internal Error\n"
                                                  << "207\n";
    std::ofstream(root() / "K315Uni.1041.strings") << "12 only in Japanese\n";
    platform::OverrideModuleFolder("K315Uni.dll", root().string());
  }
  ~LangStringTest() override { platform::ClearModuleOverrides(); }
};

TEST_F(LangStringTest, FindsTheEntryOfItsBlockInExactlyTheLanguage) {
  std::array<char16_t, 200> buffer;
  buffer.fill(u'x');
  // Blocks hold 16 entries and count from 1: 206 = (13 - 1) * 16 + 14.
  EXPECT_EQ(LoadLangString("K315Uni.dll", 206, buffer.data(), buffer.size(), 1033), 0);  // block 13, entry 14
  EXPECT_EQ(std::u16string(buffer.data()), u"Internal Error");
  EXPECT_EQ(LoadLangString("K315Uni.dll", 200, buffer.data(), buffer.size(), 1033), 0);
  EXPECT_EQ(std::u16string(buffer.data()), u"Some of Printer Driver files are missing.\nPlease reinstall.");

  struct Missing {
    std::uint32_t id;
    // 207 is empty and 205 is absent from a block that exists. 12 and the last 206 exist only in
    // the other language's table, so there is no falling back between languages; 1031 has no table
    // at all.
    unsigned language;
  } missing[] = {{207, 1033}, {205, 1033}, {300, 1033}, {12, 1033}, {206, 1031}, {206, 1041}};
  for (const Missing& m : missing) {
    buffer.fill(u'x');
    EXPECT_EQ(LoadLangString("K315Uni.dll", m.id, buffer.data(), buffer.size(), m.language), -100)
        << m.id << " in " << m.language;
    for (char16_t c : buffer) ASSERT_EQ(c, u'\0') << "the buffer is left cleared";
  }
  EXPECT_EQ(LoadLangString("K315Ui.dll", 206, buffer.data(), buffer.size(), 1033), -100) << "another module";
}

TEST_F(LangStringTest, HonoursTheCallersCapacity) {
  // Ten characters of room inside a larger array: the string is cut to nine
  // and a NUL, and nothing behind the room is touched.
  std::array<char16_t, 16> buffer;
  buffer.fill(u'#');
  EXPECT_EQ(LoadLangString("K315Uni.dll", 206, buffer.data(), 10, 1033), 0);
  EXPECT_EQ(std::u16string(buffer.data()), u"Internal ");
  for (std::size_t i = 10; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], u'#') << i;

  buffer.fill(u'#');
  // A failed lookup clears just the ten characters of room, not the whole array.
  EXPECT_EQ(LoadLangString("K315Uni.dll", 300, buffer.data(), 10, 1033), -100);
  for (std::size_t i = 0; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], i < 10 ? u'\0' : u'#') << i;
  EXPECT_EQ(LoadLangString("K315Uni.dll", 206, buffer.data(), 0, 1033), -100) << "no room at all";
  EXPECT_EQ(buffer[0], u'\0');
}

}  // namespace
}  // namespace driver
