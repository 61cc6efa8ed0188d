// Finding and reading the modules' string tables in the source tree.
#include "shipped_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace package_tests {

namespace fs = std::filesystem;

// Keys come from file names alone, so two files with the same module and language in different
// folders share one entry, and the one visited later wins.
std::map<std::string, std::map<std::string, fs::path>> ModuleTables() {
  std::map<std::string, std::map<std::string, fs::path>> modules;
  const fs::path source = PX_SOURCE_FOLDER;
  for (const char* top : {"driver", "engine", "viewer", "companion", "maintenance", "install", "tools", "platform"}) {
    // The directory iterator throws on a folder that does not exist.
    if (!fs::exists(source / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(source / top)) {
      const fs::path& path = entry.path();
      if (path.extension() != ".strings" || path.string().find("/tests/") != std::string::npos) continue;
      // "K315Ui.1031.strings" becomes "K315Ui.1031" here, then splits into "K315Ui" and ".1031",
      // whose dot is cut off. A name without a language part would make substr throw.
      const fs::path stem = path.stem();  // "<module>.<language>"
      modules[stem.stem().string()][stem.extension().string().substr(1)] = path;
    }
  }
  return modules;
}

platform::StringTable ReadTable(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  platform::StringTableError error;
  const auto table = platform::ParseStringTable(text.str(), &error);
  // EXPECT rather than ASSERT, because gtest's ASSERT returns without a value and this function
  // has to return a table.
  EXPECT_TRUE(table) << path << " line " << error.line << ": " << error.message;
  return table ? *table : platform::StringTable{};
}

}  // namespace package_tests
