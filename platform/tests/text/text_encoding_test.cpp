// UTF-8, UTF-16 and ANSI code page conversions.
#include "platform/text/text_encoding.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextEncodingTest, AnsiCodePagesConvertBothWays) {
  struct Case {
    unsigned codePage;
    std::u16string wide;
    std::string ansi;
  } cases[] = {
      {1252, u"Caf\u00e9 \u20ac", "Caf\xe9 \x80"},
      {1252, u"\u30de\u30eb", "??"},                       // not in the code page
      {1252, u"a\U0001F600b", "a?b"},                      // a surrogate pair is one character
      {932, u"\u30de\u30eb\u30c1 A", "\x83\x7d\x83\x8b\x83\x60 A"},
      {932, u"\u00e9", "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideToAnsi(c.wide, c.codePage), c.ansi) << c.codePage;
    if (c.ansi.find('?') == std::string::npos) {
      EXPECT_EQ(AnsiToWide(c.ansi, c.codePage), c.wide) << c.codePage;
    }
  }
  EXPECT_EQ(AnsiToWide("a\x83", 932), u"a?") << "a lead byte cut at the end";
  EXPECT_EQ(WideToAnsi(u"x", 437), "") << "unknown code page";
  EXPECT_FALSE(IsKnownCodePage(65001));
}

TEST(TextEncodingTest, StrictUnicodeConversionsRefuseBrokenInput) {
  EXPECT_EQ(Utf8ToUtf16("K\xc3\xb6ln \xf0\x9f\x98\x80"), u"K\u00f6ln \U0001F600");
  EXPECT_EQ(Utf16ToUtf8(u"K\u00f6ln"), "K\xc3\xb6ln");
  EXPECT_FALSE(Utf8ToUtf16("\xc3").has_value());
  EXPECT_FALSE(Utf8ToUtf16("\xff").has_value());
  EXPECT_FALSE(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))).has_value());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(TextEncodingTest, LeadBytesOfTheDoubleByteCodePage) {
  // Every byte of a 932 character's first half, and none of its single-byte
  // characters (ASCII, half-width katakana 0xA1..0xDF).
  const std::string marutiA = WideToAnsi(u"\u30de\u30eb\uff71A", 932);  // two double-byte, two single
  ASSERT_EQ(marutiA, "\x83\x7d\x83\x8b\xb1" "A");
  EXPECT_TRUE(IsLeadByte(932, 0x83));
  EXPECT_FALSE(IsLeadByte(932, 0xB1));
  EXPECT_FALSE(IsLeadByte(932, 'A'));
  for (int b : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(IsLeadByte(932, static_cast<unsigned char>(b))) << b;
  for (int b : {0x80, 0xA0, 0xDF, 0xFD}) EXPECT_FALSE(IsLeadByte(932, static_cast<unsigned char>(b))) << b;
  EXPECT_FALSE(IsLeadByte(1252, 0x83));
}

}  // namespace
}  // namespace platform
