// Places the driver's files in the printer driver folder, as an installer
// does: the rendering plug-in, both image-processing libraries, and every
// data file of the driver (the platen table, the colour data, the string
// tables: the files whose names start with "K315").
#pragma once

#include <filesystem>
#include <string>

namespace pxprint {

// Copies the driver's files from `from` (a host folder, such as the build's
// bin folder) into the driver folder of the system root, replacing older
// copies. False, with `error` saying which file failed, when a library is
// missing in `from` or a copy fails.
bool InstallDriverFiles(const std::filesystem::path& from, std::string* error);

}  // namespace pxprint
