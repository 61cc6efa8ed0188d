// Wide texts cut into the job block's fixed ANSI fields.
#include "driver_common/ansi_field.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/machine/machine_facts.h"
#include "platform/testing/platform_fixture.h"

namespace driver {
namespace {

class AnsiFieldTest : public platform::testing::PlatformTest {};

TEST_F(AnsiFieldTest, CutAtACharacterBoundary) {
  // In code page 932 "\x83\x7d" is one character (katakana MA), 'A' and the
  // half-width katakana "\xb1" are one byte each.
  struct Case {
    std::string bytes;
    std::size_t limit;
    unsigned codePage;
    std::size_t length;
  } cases[] = {
      {"ABCDEF", 4, 932, 4},
      {"AB\x83\x7d", 3, 932, 2},          // the double-byte character would straddle the limit
      {"AB\x83\x7d", 4, 932, 4},
      {"\xb1\xb1\x83\x7d\xb1", 3, 932, 2},
      {"\xb1\xb1\x83\x7d\xb1", 5, 932, 5},
      {"AB\x83\x7d", 3, 1252, 3},         // single-byte code page: any byte is a character
      {"A\x83", 2, 932, 1},               // a lead byte without its trail byte
      {"", 5, 932, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiCutLength(c.bytes, c.limit, c.codePage), c.length) << c.bytes;
}

TEST_F(AnsiFieldTest, StoredNulTerminatedAndZeroFilled) {
  std::array<char, 65> field;
  field.fill('#');
  const std::u16string hundred(100, u'a');
  StoreAnsiField(hundred, field);
  EXPECT_EQ(std::string(field.data()), std::string(64, 'a'));
  EXPECT_EQ(field[64], '\0');

  field.fill('#');
  StoreAnsiField(u"Caf\u00e9", field);
  EXPECT_EQ(std::string(field.data()), "Caf\xe9");
  for (std::size_t i = 4; i < field.size(); ++i) ASSERT_EQ(field[i], '\0') << i;

  // Code page 932: 63 ASCII characters, then a double-byte one that would
  // end at byte 65: it is left out whole.
  ASSERT_TRUE(platform::SetAnsiCodePage(932));
  field.fill('#');
  StoreAnsiField(std::u16string(63, u'x') + u"\u30de", field);
  EXPECT_EQ(std::string(field.data()), std::string(63, 'x'));
  std::array<char, 18> comment;
  StoreAnsiField(u"\u30de\u30eb\u30c1\u30de\u30eb\u30c1\u30de\u30eb\u30c1", comment);  // 18 bytes
  EXPECT_EQ(std::string(comment.data()), "\x83\x7d\x83\x8b\x83\x60\x83\x7d\x83\x8b\x83\x60\x83\x7d\x83\x8b");
}

}  // namespace
}  // namespace driver
