// Every module's string tables against its English one: each language
// holds every string the English table holds, and nothing it does not, so
// that no text of a dialog, help area or message is missing in a language.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shipped_tables.h"

namespace {

using package_tests::ModuleTables;
using package_tests::ReadTable;

TEST(ShippedStringTables, EveryLanguageHoldsEveryEnglishString) {
  const auto modules = ModuleTables();
  // The modules with texts of their own (the companion shows the texts it is sent).
  for (const char* module : {"K315Ui", "K315AdUi", "K315Uni", "PXQDlg", "PX-315Maintenance", "DrvInstl315"})
    EXPECT_TRUE(modules.contains(module)) << module << " has no string tables";
  for (const auto& [module, languages] : modules) {
    ASSERT_TRUE(languages.contains("1033")) << module << " has no English table";
    EXPECT_EQ(languages.size(), 6u) << module << ": a table for each of the six languages";
    const platform::StringTable english = ReadTable(languages.at("1033"));
    ASSERT_FALSE(english.empty()) << module;
    for (const auto& [language, path] : languages) {
      const platform::StringTable table = ReadTable(path);
      std::set<unsigned> missing, extra;
      for (const auto& [id, text] : english)
        if (!table.contains(id) || table.at(id).empty()) missing.insert(id);
      for (const auto& [id, text] : table)
        if (!english.contains(id)) extra.insert(id);
      std::string list;
      for (unsigned id : missing) list += " " + std::to_string(id);
      EXPECT_TRUE(missing.empty()) << module << "." << language << " lacks the strings" << list;
      list.clear();
      for (unsigned id : extra) list += " " + std::to_string(id);
      EXPECT_TRUE(extra.empty()) << module << "." << language << " holds strings English does not:" << list;
    }
  }
}

}  // namespace
