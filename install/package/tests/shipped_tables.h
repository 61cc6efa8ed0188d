// The modules' string tables as the source tree holds them, for the tests
// that compare them.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/modules/string_tables.h"

namespace package_tests {

// "<module>.<language>.strings" of the source tree, by module and language
// ("K315Ui" -> "1031" -> path); the tests' own probe modules left out.
std::map<std::string, std::map<std::string, std::filesystem::path>> ModuleTables();

// The table in `path`; a gtest failure and an empty table when it cannot be
// parsed.
platform::StringTable ReadTable(const std::filesystem::path& path);

}  // namespace package_tests
