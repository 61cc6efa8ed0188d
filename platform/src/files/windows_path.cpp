// Mapping of Windows paths into the system root.
#include "platform/files/windows_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <deque>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/files/system_root.h"

namespace platform {
namespace {

constexpr int kMaxLinkHops = 40;  // as the host's own resolution allows

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// True for the names Windows keeps for devices, whatever follows a dot and
// whatever trailing spaces or dots there are ("nul", "CON.txt", "prn. ").
bool IsDeviceName(std::string_view name) {
  name = name.substr(0, name.find('.'));
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
  for (const char* device : {"CON", "PRN", "AUX", "NUL"})
    if (EqualsIgnoreCase(name, device)) return true;
  if (name.size() == 4 && name[3] >= '1' && name[3] <= '9')
    return EqualsIgnoreCase(name.substr(0, 3), "COM") || EqualsIgnoreCase(name.substr(0, 3), "LPT");
  return false;
}

// The open folder, closed when it goes.
struct FolderCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using OpenFolder = std::unique_ptr<DIR, FolderCloser>;

// The existing entry of `folder` named `name` ignoring case, else `name`.
// The folder is read here rather than through the standard library's walk,
// which allocates where it cannot throw: running out of memory here throws
// std::bad_alloc to the caller like any other allocation of the mapping.
std::string MatchEntry(const std::filesystem::path& folder, const std::string& name) {
  struct stat st{};
  if (::lstat((folder / name).c_str(), &st) == 0) return name;
  const OpenFolder dir(::opendir(folder.c_str()));
  if (!dir) return name;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view entryName(entry->d_name);
    if (EqualsIgnoreCase(entryName, name)) return std::string(entryName);
  }
  return name;
}

// Follows `components` down from the drive folder `drive`, resolving links
// on the way; the path below the drive folder, or nothing when the path
// would leave it or names a device.
std::optional<std::filesystem::path> ResolveBelowDrive(const std::filesystem::path& drive,
                                                       const std::vector<std::string>& components) {
  struct Step {
    std::string name;
    bool fromCaller;  // matched ignoring case; link targets are taken as written
  };
  std::deque<Step> pending;
  for (const std::string& c : components) pending.push_back({c, true});
  std::vector<std::string> below;  // the resolved components, no link among them
  bool exists = true;              // whether every resolved component exists
  int hops = 0;
  auto currentPath = [&] {
    std::filesystem::path p = drive;
    for (const std::string& c : below) p /= c;
    return p;
  };
  while (!pending.empty()) {
    Step step = std::move(pending.front());
    pending.pop_front();
    if (step.name == ".") continue;
    if (step.name == "..") {
      if (!below.empty()) {
        below.pop_back();
        exists = true;  // a folder on the way down was there
      } else if (!step.fromCaller) {
        return std::nullopt;  // a link that climbs out of the drive folder
      }
      continue;
    }
    if (step.fromCaller && IsDeviceName(step.name)) return std::nullopt;
    if (!exists) {
      below.push_back(step.name);
      continue;
    }
    const std::filesystem::path folder = currentPath();
    const std::string name = step.fromCaller ? MatchEntry(folder, step.name) : step.name;
    const std::filesystem::path entry = folder / name;
    struct stat st{};
    if (::lstat(entry.c_str(), &st) != 0) {
      exists = false;
      below.push_back(name);
      continue;
    }
    if (!S_ISLNK(st.st_mode)) {
      below.push_back(name);
      continue;
    }
    if (++hops > kMaxLinkHops) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(entry, ec);
    if (ec || target.empty()) return std::nullopt;
    std::vector<Step> steps;
    if (target.is_absolute()) {
      // Taken only when it names the drive folder itself or a place in it.
      const std::filesystem::path relative = target.lexically_normal().lexically_relative(drive);
      if (relative.empty() || *relative.begin() == "..") return std::nullopt;
      below.clear();
      for (const auto& part : relative) steps.push_back({part.string(), false});
    } else {
      for (const auto& part : target) steps.push_back({part.string(), false});
    }
    pending.insert(pending.begin(), steps.begin(), steps.end());
  }
  std::filesystem::path result;
  for (const std::string& c : below) result /= c;
  return result;
}

// The drive folder of `letter` as the host resolves it (the root itself may
// lie behind links of the host, which are the host's business).
std::filesystem::path DriveFolder(char letter) {
  const std::filesystem::path drive = SystemRoot() / std::string(1, LowerAscii(letter));
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(drive, ec);
  return ec ? drive.lexically_normal() : resolved;
}

std::filesystem::path MapDrivePath(char letter, std::string_view rest) {
  const std::filesystem::path lexicalDrive = SystemRoot() / std::string(1, LowerAscii(letter));
  const auto below = ResolveBelowDrive(DriveFolder(letter), SplitComponents(rest));
  if (!below) return {};
  // Spelled from the root as the process knows it, so that the path lies
  // under SystemRoot() word for word.
  return below->empty() ? lexicalDrive : lexicalDrive / *below;
}

// The host path of `path`; host forms only when `hostForms`.
std::filesystem::path MapPath(std::string_view path, bool hostForms) {
  if (path.empty()) return {};
  if (IsDrivePath(path)) return MapDrivePath(path[0], path.substr(2));
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // "\\?\C:\..." and "\\.\C:\..." name a drive path; every other form
    // names a share, a device or a pipe.
    if (path.size() >= 4 && (path[2] == '?' || path[2] == '.') && IsSeparator(path[3]) &&
        IsDrivePath(path.substr(4)))
      return MapDrivePath(path[4], path.substr(6));
    return {};
  }
  if (path[0] == '\\') return MapDrivePath('C', path);
  if (!hostForms) return {};
  std::string host(path);
  for (char& c : host)
    if (c == '\\') c = '/';
  return std::filesystem::path(host);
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

std::filesystem::path HostPath(std::string_view path) { return MapPath(path, true); }

std::filesystem::path DataHostPath(std::string_view path) {
  return path.size() <= kMaxDataPathChars ? MapPath(path, false) : std::filesystem::path();
}

bool IsDataPath(std::string_view path) { return !DataHostPath(path).empty(); }

}  // namespace platform

namespace platform {

std::string WindowsPathOf(const std::filesystem::path& hostPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(SystemRoot(), ec);
  const fs::path path = fs::weakly_canonical(hostPath, ec);
  const fs::path relative = path.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return hostPath.string();
  auto it = relative.begin();
  const std::string drive = it->string();
  if (drive.size() != 1 || drive[0] < 'a' || drive[0] > 'z') return hostPath.string();
  std::string out = std::string(1, static_cast<char>(drive[0] - 'a' + 'A')) + ":";
  for (++it; it != relative.end(); ++it)
    if (*it != ".") out += "\\" + it->string();
  if (out.size() == 2) out += "\\";
  return out;
}

}  // namespace platform
