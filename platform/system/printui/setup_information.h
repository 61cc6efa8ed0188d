// The driver's set-up information file ("PX-315.inf"), as the printer set-up
// entry reads it.
//
// The file is text: sections "[Name]", lines "key=value" or a bare value,
// comments from ';' to the end of the line (outside double quotes), values
// in double quotes kept as written inside them. Section names and keys
// compare ignoring case. A driver is found through the section
// "[Models.<architecture>]", whose key is the model's name and whose value
// names the model's section; that section gives "DriverFile", "DataFile",
// "CopyFiles" (the name of a section listing every file the driver
// installs, one per line) and, when the driver has one, "ConfigFile".
// Every file named must be a plain file name (no folder, no drive): the
// files are taken from the folder of the set-up information file and
// placed in the driver folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::printui {

inline constexpr std::size_t kMaxSetupInformationBytes = 64 * 1024;
inline constexpr std::size_t kMaxSetupLineBytes = 1024;
inline constexpr std::size_t kMaxSetupEntries = 2048;
inline constexpr std::size_t kMaxDriverFiles = 256;

struct DriverSetup {
  std::string driverFile;
  std::string configFile;  // empty when the file names none
  std::string dataFile;
  std::vector<std::string> copyFiles;  // includes the three above
};

// The driver of `model` for `architecture` ("x64", "Intel"); nothing, with
// `error` saying why, when the text is malformed or beyond the limits
// above, the model is not listed, or a file name is not a plain name.
std::optional<DriverSetup> FindDriverSetup(std::string_view text, std::string_view model,
                                           std::string_view architecture, std::string* error);

// True for a plain file name: not empty, at most 255 bytes, no separator,
// drive, control character, quote or wildcard, and not "." or "..".
bool IsPlainFileName(std::string_view name);

}  // namespace platform::printui
