// The entries of a folder, found by a name pattern as the system finds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

// The entries of `folder` whose names match `pattern` ('*' any run of
// characters, '?' one character, letters compared ignoring case), sorted by
// name; nothing when the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListFolder(std::string_view folder, std::string_view pattern = "*");

// True when `name` matches `pattern` as above.
bool NameMatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace platform
