// String tables by language and the machine's version and code page.
#include "platform/modules/string_tables.h"

#include <gtest/gtest.h>

#include "platform/base/faults.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_location.h"
#include "platform/registry/registry.h"
#include "platform/testing/platform_fixture.h"

// Follows a string from source text to lookup: ParseStringTable() reads the text into a table,
// BuildStringBlock() lays out sixteen ids as counted strings, and CountedBlockEntry() picks one of
// them. LoadString() below joins the load of a block and the pick of an entry, and is tried on the
// tables of the linked probe library. The last test covers the system version and the ANSI code
// page, settings that the conversions and version checks read anew after each change.
extern "C" int PxProbeAnswer();

namespace platform {
namespace {

class StringTablesTest : public testing::PlatformTest {};

// The text of `id` as a module's loader finds it: block id / 16 + 1, entry id mod 16.
std::optional<std::u16string> LoadString(std::string_view module, unsigned language, unsigned id) {
  // Block numbers start at 1: id 206 lies in block 206 / 16 + 1 = 13, at entry 206 % 16 = 14.
  auto block = LoadStringBlock(module, language, id / 16 + 1);
  if (!block) return std::nullopt;
  auto entry = CountedBlockEntry(*block, id % 16);
  if (!entry) return std::nullopt;
  // The text is copied, so the result does not depend on the block, which is local to this
  // function.
  return std::u16string(*entry);
}

TEST_F(StringTablesTest, ModuleStringsAreFoundByBlockAndEntryInExactlyTheLanguage) {
  ASSERT_EQ(PxProbeAnswer(), 42);  // keeps the probe module loaded
  // The module's extension gives way to the language id in decimal.
  EXPECT_EQ(StringTableFileName("K315Uni.dll", kLanguageEnglish), "K315Uni.1033.strings");
  EXPECT_EQ(LoadString("PxProbe.dll", 1033, 206),
            u"The print data made with multi-pass printing may exceed the printable range.\n"
            u"Make the print data smaller.");
  EXPECT_EQ(LoadString("PxProbe.dll", 1033, 208), u"Tab\there, backslash \\ kept");
  EXPECT_EQ(LoadString("PxProbe.dll", 1041, 206),
            u"\u30de\u30eb\u30c1\u30d1\u30b9\u30d7\u30ea\u30f3\u30c8\u3067\u4f5c\u6210\u3057\u305f\u5370\u5237"
            u"\u30c7\u30fc\u30bf\u306e\u30b5\u30a4\u30ba\u304c\u3001\u5370\u5237\u53ef\u80fd\u306a\u7bc4\u56f2"
            u"\u3092\u8d85\u3048\u308b\u53ef\u80fd\u6027\u304c\u3042\u308a\u307e\u3059\u3002");
  // Ids 205 and 207 share block 13 with 206, so they miss at the entry; 300 falls in block 19,
  // which has no strings at all.
  struct Missing {
    const char* module;
    unsigned language;
    unsigned id;
  } missing[] = {
      {"PxProbe.dll", 1033, 207},  // an empty entry
      {"PxProbe.dll", 1033, 205},  // an entry never given
      {"PxProbe.dll", 1033, 300},  // a block with no string
      {"PxProbe.dll", 1041, 12},   // only in another language: no fall-back
      {"PxProbe.dll", 1031, 206},  // no table in that language
      {"NotLoaded.dll", 1033, 206},
  };
  for (const Missing& m : missing)
    EXPECT_FALSE(LoadString(m.module, m.language, m.id).has_value()) << m.module << " " << m.language << " " << m.id;
  // The fault hides the module even though it is loaded and its strings were found above.
  InjectFault(Fault::ModuleMissing, "PxProbe");
  EXPECT_FALSE(LoadString("PxProbe.dll", 1033, 206).has_value());
}

TEST_F(StringTablesTest, BlocksHoldSixteenCountedStrings) {
  // The source mixes a comment, both kinds of line ending, and a space or a tab after the id.
  auto table = ParseStringTable("# c\r\n16 a\n17\tbc\n31 z\n");
  ASSERT_TRUE(table.has_value());
  // Block 2 holds ids 16 to 31, as 16 / 16 + 1 and 31 / 16 + 1 are both 2.
  const std::vector<char16_t> block = BuildStringBlock(*table, 2);
  // An entry is its length, then its characters with no terminator. Ids 16 and 17 come first,
  // thirteen zero lengths stand for 18 to 30, and 31 is the last entry.
  std::vector<char16_t> expected = {1, u'a', 2, u'b', u'c'};
  expected.insert(expected.end(), 13, 0);
  expected.insert(expected.end(), {1, u'z'});
  EXPECT_EQ(block, expected);
  // Ids 0 to 15 are not in the table, and such a block is empty rather than sixteen zero lengths.
  EXPECT_TRUE(BuildStringBlock(*table, 1).empty());
  EXPECT_EQ(CountedBlockEntry(block, 15), u"z");
  EXPECT_FALSE(CountedBlockEntry(block, 2).has_value()) << "empty";
  EXPECT_FALSE(CountedBlockEntry(block, 16).has_value());
  // Entry 1 claims 40 characters where one is left. Entry 2 fails as well, since it can only be
  // reached by stepping over entry 1.
  const char16_t cut[] = {1, u'a', 40, u'b'};  // a length beyond the block's end
  EXPECT_FALSE(CountedBlockEntry(cut, 1).has_value());
  EXPECT_FALSE(CountedBlockEntry(cut, 2).has_value());
}

TEST_F(StringTablesTest, MalformedSourcesAreRefusedWithTheirLine) {
  struct Case {
    std::string source;
    std::size_t line;
  } cases[] = {
      {"1 a\nx b\n", 2},
      {"1 a\n1 b\n", 2},
      {"65536 a\n", 1},
      {"12:a\n", 1},
      {"1 bad \\q escape\n", 1},
      {"1 cut\\", 1},
      {"# ok\n\n3 \xc3\x28\n", 3},
      {"1 " + std::string(65536, 'a') + "\n", 1},
  };
  for (const Case& c : cases) {
    StringTableError error;
    EXPECT_FALSE(ParseStringTable(c.source, &error).has_value()) << c.source.substr(0, 20);
    EXPECT_EQ(error.line, c.line) << c.source.substr(0, 20) << ": " << error.message;
  }
}

TEST_F(StringTablesTest, VersionAndCodePageAreMachineSettings) {
  EXPECT_EQ(GetSystemVersion().major, 10u);
  EXPECT_TRUE(IsSystemVersion6OrLater());
  ASSERT_TRUE(SetSystemVersion({5, 1}));
  EXPECT_FALSE(IsSystemVersion6OrLater());
  EXPECT_EQ(GetSystemVersion().minor, 1u);

  EXPECT_EQ(AnsiCodePage(), 1252u);
  // The same character conversions follow the setting: one byte for this letter in 1252, two bytes
  // for the katakana below in 932.
  EXPECT_EQ(WideToSystemAnsi(u"\u00e9"), "\xe9");
  ASSERT_TRUE(SetAnsiCodePage(932));
  EXPECT_EQ(AnsiCodePage(), 932u);
  EXPECT_EQ(WideToSystemAnsi(u"\u30de"), "\x83\x7d");
  EXPECT_EQ(SystemAnsiToWide("\x83\x7d"), u"\u30de");
  EXPECT_FALSE(SetAnsiCodePage(437));
  // Written straight to the registry, past the check by which SetAnsiCodePage() refused 437. The
  // reading then falls back to 1252, not to the 932 set before.
  ASSERT_EQ(SetRegistryText(RegistryRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP",
                            u"12x"),
            RegistryStatus::Ok);
  EXPECT_EQ(AnsiCodePage(), 1252u) << "a setting that is no code page";
}

}  // namespace
}  // namespace platform
