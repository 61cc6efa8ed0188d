// Every module's string tables against its English one: each language
// holds every string the English table holds, and nothing it does not, so
// that no text of a dialog, help area or message is missing in a language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/modules/string_tables.h"

namespace {

namespace fs = std::filesystem;

// The tables of the modules in the source tree ("<module>.<language>.strings"),
// by module; tables of the tests' own probe modules left out.
std::map<std::string, std::map<std::string, fs::path>> ModuleTables() {
  std::map<std::string, std::map<std::string, fs::path>> modules;
  const fs::path source = PX_SOURCE_FOLDER;
  for (const char* top : {"driver", "engine", "viewer", "companion", "maintenance", "install", "tools", "platform"}) {
    if (!fs::exists(source / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(source / top)) {
      const fs::path& path = entry.path();
      if (path.extension() != ".strings" || path.string().find("/tests/") != std::string::npos) continue;
      const fs::path stem = path.stem();  // "<module>.<language>"
      modules[stem.stem().string()][stem.extension().string().substr(1)] = path;
    }
  }
  return modules;
}

platform::StringTable Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  platform::StringTableError error;
  const auto table = platform::ParseStringTable(text.str(), &error);
  EXPECT_TRUE(table) << path << " line " << error.line << ": " << error.message;
  return table ? *table : platform::StringTable{};
}

TEST(ShippedStringTables, EveryLanguageHoldsEveryEnglishString) {
  const auto modules = ModuleTables();
  // The modules with texts of their own (the companion shows the texts it is sent).
  for (const char* module : {"K315Ui", "K315AdUi", "K315Uni", "PXQDlg", "PX-315Maintenance", "DrvInstl315"})
    EXPECT_TRUE(modules.contains(module)) << module << " has no string tables";
  for (const auto& [module, languages] : modules) {
    ASSERT_TRUE(languages.contains("1033")) << module << " has no English table";
    EXPECT_EQ(languages.size(), 6u) << module << ": a table for each of the six languages";
    const platform::StringTable english = Read(languages.at("1033"));
    ASSERT_FALSE(english.empty()) << module;
    for (const auto& [language, path] : languages) {
      const platform::StringTable table = Read(path);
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
