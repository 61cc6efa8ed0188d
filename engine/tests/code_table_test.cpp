// The result code tables: each family names its codes once, and the entry
// families explain a returned code through the families that reach them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine_codes/code_table.h"
#include "engine_codes/entry_codes.h"
#include "engine_codes/pass_codes.h"
#include "engine_codes/session_codes.h"
#include "engine_codes/side_file_codes.h"
#include "engine_codes/writer_codes.h"

namespace engine {
namespace {

TEST(CodeTableTest, EveryFamilyNamesEachCodeOnceWithAMeaning) {
  // The cast below relies on the families being numbered from 0 to kCodeFamilyCount - 1 without
  // gaps.
  for (int f = 0; f < kCodeFamilyCount; ++f) {
    const auto family = static_cast<CodeFamily>(f);
    EXPECT_FALSE(FamilyName(family).empty()) << f;
    ASSERT_FALSE(CodesOf(family).empty()) << FamilyName(family);
    // The sets start empty for each family, so numbers and names need to be unique within a family
    // but not across families. The number -855, for example, belongs to both kLayerFile and
    // kTransparency.
    std::set<std::int32_t> codes;
    std::set<std::string_view> names;
    for (const CodeText& row : CodesOf(family)) {
      // Zero means success and callers tell failure by the sign, so a row with a code of zero or
      // more could not be told from a good result.
      EXPECT_LT(row.code, 0) << row.name;
      EXPECT_TRUE(codes.insert(row.code).second) << row.code << " twice in " << FamilyName(family);
      EXPECT_TRUE(names.insert(row.name).second) << row.name;
      EXPECT_TRUE(!row.name.empty() && row.name[0] >= 'A' && row.name[0] <= 'Z') << row.name;
      EXPECT_FALSE(row.meaning.empty()) << row.name;
      // The addresses are compared, so FindCode has to return the table's own row. It would also
      // return a different row if an earlier one had the same code.
      EXPECT_EQ(FindCode(family, row.code), &row);
    }
  }
}

TEST(CodeTableTest, NamesAndNumbersAsCallersKnowThem) {
  struct Case {
    CodeFamily family;
    // The constant and the literal number are kept side by side on purpose. Looking up the
    // constant alone would still succeed after a renumbering; comparing the two catches it.
    std::int32_t code;
    std::int32_t number;  // as callers and logs have always seen it
    const char* name;
  };
  const Case cases[] = {
      {CodeFamily::kSession, kSessionBadPageEnd, -23, "SessionBadPageEnd"},
      {CodeFamily::kLine, kLineNothingToDrain, -54, "LineNothingToDrain"},
      {CodeFamily::kPassBuffer, kPassBufferNoFeedPlan, -244, "PassBufferNoFeedPlan"},
      {CodeFamily::kWriter, kWriterBadXResolution, -417, "WriterBadXResolution"},
      {CodeFamily::kWriter, kWriterLayerTooLarge, -499, "WriterLayerTooLarge"},
      {CodeFamily::kLayerFile, kLayerReaderPastEnd, -855, "LayerReaderPastEnd"},
      {CodeFamily::kTransparency, kTransReaderBadRowHeader, -855, "TransReaderBadRowHeader"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, c.number) << c.name;
    const CodeText* row = FindCode(c.family, c.number);
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(row->name, c.name);
  }
  // A number without a row gives null, even inside the range a family uses, and so does 0, because
  // success has no row.
  EXPECT_EQ(FindCode(CodeFamily::kWriter, -400), nullptr);
  EXPECT_EQ(FindCode(CodeFamily::kSession, 0), nullptr);
}

TEST(CodeTableTest, EntryCodesAreExplainedByTheFamiliesThatReachTheEntry) {
  // A band can fail in either side file's reader: both meanings are given.
  const auto both = ExplainEntryCode(EntryFamily::kSession, -855);
  // The order matters as well as the count: the layer file's meaning comes before the transparency
  // one, and DescribeEntryCode joins them in a fixed order too.
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->name, "LayerReaderPastEnd");
  EXPECT_EQ(both[1]->name, "TransReaderBadRowHeader");
  // The layer-file entries meet only their own family.
  const auto layer = ExplainEntryCode(EntryFamily::kLayerFile, -855);
  ASSERT_EQ(layer.size(), 1u);
  EXPECT_EQ(layer[0]->name, "LayerReaderPastEnd");
  // Codes of the parts reach the custom conversion unchanged.
  const auto gray = ExplainEntryCode(EntryFamily::kCustomConversion, -805);
  ASSERT_EQ(gray.size(), 1u);
  EXPECT_EQ(gray[0]->name, "SeparationNotOpened");

  // One line holds the number, the name and the meaning in brackets. The meaning may contain
  // brackets of its own, so the text should not be split at the first closing one.
  EXPECT_EQ(DescribeEntryCode(EntryFamily::kSession, -23),
            "-23 SessionBadPageEnd (page end without a session (a null or -1 handle))");
  EXPECT_EQ(DescribeEntryCode(EntryFamily::kSession, 0), "0 (success)");
  EXPECT_EQ(DescribeEntryCode(EntryFamily::kSession, -1), "-1 (not an engine code)");
  // The code -417 does exist, as WriterBadXResolution, but the layer-file entries do not reach the
  // writer family, so here it counts as unknown.
  EXPECT_EQ(DescribeEntryCode(EntryFamily::kLayerFile, -417), "-417 (not an engine code)");
  // A code with two meanings yields a single text with both names joined by "or". The parts are
  // searched for separately so that the wording of the meanings can change.
  const std::string band = DescribeEntryCode(EntryFamily::kSession, -855);
  EXPECT_NE(band.find("LayerReaderPastEnd ("), std::string::npos) << band;
  EXPECT_NE(band.find(") or TransReaderBadRowHeader ("), std::string::npos) << band;
}

}  // namespace
}  // namespace engine
