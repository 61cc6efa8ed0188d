// Loaded modules found by their shipped file names.
//
// The modules ship as Windows libraries ("K315ImgPrcs.dll"). Here a shipped
// name maps to one host file name: "lib" + the name without its extension
// + ".so" ("K315ImgPrcs.dll" -> "libK315ImgPrcs.so"), and the shared library
// targets of the build carry exactly those names. Names compare
// case-insensitively, as on Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The host file name of a shipped module name.
std::string HostModuleFileName(std::string_view shippedName);

// The full path of a loaded module as the system reports it: the folder of
// the loaded file, a separator, then the shipped name (so cutting the
// shipped name off leaves the folder with its trailing separator).
// Empty when no module of that name is loaded in the process. A program's
// name ("DrvInstl315.exe", process.h) finds the running program when its
// file has that name.
std::optional<std::string> LoadedModulePath(std::string_view shippedName);

// The instance handle of the loaded module that holds `address` (what a
// module's entry receives on process attach), or null.
void* ModuleInstanceAt(const void* address);

// Makes LoadedModulePath report `folder` for `shippedName` whether or not
// the module is loaded (tests, and tools that place data elsewhere).
// An empty folder makes the module count as not loaded.
void OverrideModuleFolder(std::string_view shippedName, std::string folder);
void ClearModuleOverrides();

}  // namespace platform
