// Libraries loaded at run time by their shipped names, from a named folder.
//
// A library is always loaded by its full path: a folder the caller names (a
// known folder, the folder of an already loaded module, or another absolute
// folder) and the host file of the shipped name (module_location.h). A
// relative folder and a name with a separator are refused, so a library is
// never taken from the current directory or found by a search. Exports are
// found by the names callers know; decorated names go through
// export_names.h. Failures set the thread's last error (last_error.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/files/known_folders.h"

namespace platform {

class LoadedLibrary {
 public:
  LoadedLibrary() = default;
  ~LoadedLibrary();  // unloads
  LoadedLibrary(LoadedLibrary&& other) noexcept;
  LoadedLibrary& operator=(LoadedLibrary&& other) noexcept;
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  const std::string& shippedName() const { return shippedName_; }

  // The address of the export, or null (last error ERROR_PROC_NOT_FOUND;
  // also under the fault ExportMissing, matched on the export's name).
  void* FindExport(std::string_view name) const;
  template <typename Fn>
  Fn FindExportAs(std::string_view name) const {
    return reinterpret_cast<Fn>(FindExport(name));
  }

  void Unload();

 private:
  friend LoadedLibrary LoadLibraryFrom(std::string_view folder, std::string_view shippedName);
  void* handle_ = nullptr;
  std::string shippedName_;
};

// Loads `shippedName` ("K315AdUi.dll") from `folder`: a drive path in the
// system root ("C:\Windows\System32") or an absolute host path. Not loaded
// (last error ERROR_MOD_NOT_FOUND, or ERROR_INVALID_PARAMETER for a refused
// folder or name) when missing, unloadable, or under the fault ModuleMissing;
// ERROR_NOT_ENOUGH_MEMORY when memory ran out while it was mapped.
LoadedLibrary LoadLibraryFrom(std::string_view folder, std::string_view shippedName);
LoadedLibrary LoadLibraryFromKnownFolder(KnownFolder folder, std::string_view shippedName);
// From the folder of the loaded module `besideModule` (a module's own folder).
LoadedLibrary LoadLibraryBeside(std::string_view besideModule, std::string_view shippedName);

}  // namespace platform
