// Folder listings through the host's directory iterator.
#include "platform/files/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/base/faults.h"
#include "platform/files/windows_path.h"

namespace platform {
namespace {

// Lists a folder's entries whose names match a pattern of '*' and '?', ignoring the case of ASCII
// letters. ListFolder passes each name to NameMatchesPattern and sorts what is kept.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool NameMatchesPattern(std::string_view name, std::string_view pattern) {
  // Greedy match with one back-tracking point at the last '*'.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // Lets the last '*' take one more character and retries from there. For "abcbd" against
      // "a*bd", the star first takes nothing, fails at 'c', then grows to "bc" and matches.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<std::vector<FolderEntry>> ListFolder(std::string_view folder, std::string_view pattern) {
  if (FaultActive(Fault::FileOpen, folder)) return std::nullopt;
  std::error_code ec;
  std::filesystem::directory_iterator it(HostPath(folder), ec);
  if (ec) return std::nullopt;
  std::vector<FolderEntry> entries;
  for (const std::filesystem::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (NameMatchesPattern(name, pattern)) entries.push_back({name, entry.is_directory(ec)});
  }
  // The iterator's order is unspecified; sorting makes it repeatable, by byte value, so "B" comes
  // before "a".
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return entries;
}

}  // namespace platform
