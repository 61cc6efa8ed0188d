// Run-time loading of libraries by full path through the dynamic linker.
#include "platform/modules/module_loader.h"

#include <dlfcn.h>

#include <string_view>

#include "platform/modules/export_names.h"
#include "platform/base/faults.h"
#include "platform/base/last_error.h"
#include "platform/modules/module_location.h"
#include "platform/files/windows_path.h"

namespace platform {

LoadedLibrary::~LoadedLibrary() { Unload(); }

LoadedLibrary::LoadedLibrary(LoadedLibrary&& other) noexcept
    : handle_(other.handle_), shippedName_(std::move(other.shippedName_)) {
  other.handle_ = nullptr;
}

LoadedLibrary& LoadedLibrary::operator=(LoadedLibrary&& other) noexcept {
  if (this != &other) {
    Unload();
    handle_ = other.handle_;
    shippedName_ = std::move(other.shippedName_);
    other.handle_ = nullptr;
  }
  return *this;
}

void* LoadedLibrary::FindExport(std::string_view name) const {
  if (!handle_ || FaultActive(Fault::ExportMissing, name)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  const std::string symbol(LinkableExportName(name));
  void* address = ::dlsym(handle_, symbol.c_str());
  if (!address) SetLastError(ERROR_PROC_NOT_FOUND);
  return address;
}

void LoadedLibrary::Unload() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

LoadedLibrary LoadLibraryFrom(std::string_view folder, std::string_view shippedName) {
  LoadedLibrary library;
  const bool absolute = IsDrivePath(folder) || (!folder.empty() && folder[0] == '/');
  const bool bareName = !shippedName.empty() && shippedName.find_first_of("/\\") == std::string_view::npos &&
                        shippedName != "." && shippedName != "..";
  if (!absolute || !bareName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return library;
  }
  if (FaultActive(Fault::ModuleMissing, shippedName)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return library;
  }
  // Inside the root the file's name matches ignoring case, as on Windows.
  const std::string hostName = HostModuleFileName(shippedName);
  // Put together as text: appending to a path object breaks the path when
  // memory runs out on the way (the standard library of this machine
  // frees a pointer that was never set), where text only throws.
  std::string joined = IsDrivePath(folder) ? std::string(folder) : HostPath(folder).string();
  if (!joined.empty() && joined.back() != '\\' && joined.back() != '/') joined += IsDrivePath(folder) ? '\\' : '/';
  joined += hostName;
  const std::filesystem::path file = IsDrivePath(folder) ? HostPath(joined) : std::filesystem::path(std::move(joined));
  if (file.empty() || !file.is_absolute()) {  // a refused path (windows_path.h)
    SetLastError(ERROR_INVALID_PARAMETER);
    return library;
  }
  library.handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library.handle_) {
    // The loader says so when the address space ran out while it mapped
    // the library or one it needs.
    const char* why = ::dlerror();
    const std::string_view text = why ? why : "";
    const bool noMemory = text.find("failed to map segment") != std::string_view::npos ||
                          text.find("Cannot allocate memory") != std::string_view::npos;
    SetLastError(noMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_MOD_NOT_FOUND);
    return library;
  }
  library.shippedName_ = std::string(shippedName);
  return library;
}

LoadedLibrary LoadLibraryFromKnownFolder(KnownFolder folder, std::string_view shippedName) {
  return LoadLibraryFrom(KnownFolderPath(folder), shippedName);
}

LoadedLibrary LoadLibraryBeside(std::string_view besideModule, std::string_view shippedName) {
  auto path = LoadedModulePath(besideModule);
  if (!path || path->size() < besideModule.size()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return LoadedLibrary();
  }
  return LoadLibraryFrom(std::string_view(*path).substr(0, path->size() - besideModule.size()), shippedName);
}

}  // namespace platform
