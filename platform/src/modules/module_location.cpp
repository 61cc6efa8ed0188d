// Loaded modules found by their shipped names, through the dynamic linker.
#include "platform/modules/module_location.h"

#include <dlfcn.h>
#include <link.h>

#include <map>
#include <mutex>

#include "platform/base/faults.h"
#include "platform/process/process.h"
#include "platform/files/windows_path.h"

namespace platform {
namespace {

// Finds where a module lies from its shipped name. A simulated fault is asked first, then the
// overrides under their mutex, then the running program for ".exe" names, and last the dynamic
// linker's list of loaded objects. The resulting path ends in the shipped name rather than the
// host's file name, so callers get the folder by cutting off that many characters.
std::mutex gOverrideMutex;
std::map<std::string, std::string> gOverrides;  // lower-case shipped name -> folder

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct Search {
  std::string hostName;
  std::string foundPath;
};

// Called by dl_iterate_phdr for one object at a time; returning 1 stops the walk, so the first
// match wins.
int VisitObject(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<Search*>(data);
  if (!info->dlpi_name || !*info->dlpi_name) return 0;
  std::string_view path(info->dlpi_name);
  const std::size_t slash = path.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (!EqualsIgnoreCase(base, search->hostName)) return 0;
  search->foundPath = std::string(path);
  return 1;
}

bool IsProgramName(std::string_view shippedName) {
  // More than four characters, so ".exe" alone is no program name.
  return shippedName.size() > 4 && EqualsIgnoreCase(shippedName.substr(shippedName.size() - 4), ".exe");
}

}  // namespace

std::string HostModuleFileName(std::string_view shippedName) {
  // Only the last extension is dropped: "a.b.dll" becomes "liba.b.so".
  const std::size_t dot = shippedName.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? shippedName : shippedName.substr(0, dot);
  return "lib" + std::string(stem) + ".so";
}

std::optional<std::string> LoadedModulePath(std::string_view shippedName) {
  if (FaultActive(Fault::ModuleMissing, shippedName)) return std::nullopt;
  {
    std::lock_guard lock(gOverrideMutex);
    if (auto it = gOverrides.find(Lower(shippedName)); it != gOverrides.end()) {
      // An empty folder hides the module even if it is loaded; it also keeps back() below valid.
      if (it->second.empty()) return std::nullopt;
      std::string folder = it->second;
      if (folder.back() != '/' && folder.back() != '\\') folder += IsDrivePath(folder) ? '\\' : '/';
      return folder + std::string(shippedName);
    }
  }
  std::error_code ec;
  if (IsProgramName(shippedName)) {
    // The running program itself.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !EqualsIgnoreCase(program.filename().string(), HostProgramFileName(shippedName))) return std::nullopt;
    return program.parent_path().string() + "/" + std::string(shippedName);
  }
  Search search{HostModuleFileName(shippedName), {}};
  dl_iterate_phdr(VisitObject, &search);
  if (search.foundPath.empty()) return std::nullopt;
  // Links are resolved, so the folder is the one holding the real file; if that fails the linker's
  // own path serves.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(search.foundPath, ec);
  if (ec) resolved = search.foundPath;
  return resolved.parent_path().string() + "/" + std::string(shippedName);
}

void* ModuleInstanceAt(const void* address) {
  Dl_info info{};
  // dladdr returns 0 when no loaded object contains the address.
  return ::dladdr(address, &info) ? info.dli_fbase : nullptr;
}

void OverrideModuleFolder(std::string_view shippedName, std::string folder) {
  std::lock_guard lock(gOverrideMutex);
  // A second override for the same name, in whatever case, replaces the first.
  gOverrides[Lower(shippedName)] = std::move(folder);
}

void ClearModuleOverrides() {
  std::lock_guard lock(gOverrideMutex);
  gOverrides.clear();
}

}  // namespace platform
