// Mapping of Windows paths into the system root.
#include "platform/windows_path.h"

#include <system_error>
#include <vector>

#include "platform/system_root.h"

namespace platform {
namespace {

// Turns Windows paths into host paths. HostPath places a drive path below the system root, in a
// folder named by the lower-case drive letter, and matches each component against the entries on
// disk, ignoring ASCII case. In other paths only the backslashes are changed.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      // Empty pieces are dropped, so doubled or trailing separators add no component.
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// The existing entry of `folder` named `name` ignoring case, else `name`.
std::string MatchEntry(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  if (name == "." || name == "..") return name;
  if (std::filesystem::exists(folder / name, ec)) return name;
  // Reached only when the exact spelling is absent. An error, such as a folder that does not
  // exist, ends the search and the name is kept as given, so a file yet to be created still gets a
  // path.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (EqualsIgnoreCase(entry, name)) return entry;
  }
  return name;
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool IsDrivePath(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::filesystem::path HostPath(std::string_view path) {
  if (!IsDrivePath(path)) {
    std::string host(path);
    for (char& c : host)
      if (c == '\\') c = '/';
    return std::filesystem::path(host);
  }
  std::filesystem::path result = SystemRoot() / std::string(1, LowerAscii(path[0]));
  // Each part is looked up in the folder matched so far, so the order matters.
  for (const std::string& part : SplitComponents(path.substr(2)))
    result /= MatchEntry(result, part);
  return result;
}

}  // namespace platform
