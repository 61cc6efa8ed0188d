// The data folder: where the colour data files lie, beside the first-
// generation library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Width of the path fields of ImgProcessSettings: 259 characters and a NUL.
inline constexpr std::size_t kPathFieldSize = 260;

// The module whose folder holds the data files.
inline constexpr std::string_view kFirstGenerationModule = "K315ImgPrcs.dll";

// The folder of the loaded first-generation library with its trailing
// separator. Empty when the library is not loaded or its path does not fit a
// path field: data files are then not found (never looked up elsewhere).
std::string DataFolder();

// The same into a path field (empty string when there is no folder).
void GetDataFolder(char (&out)[kPathFieldSize]);

// `folder` + `name` into a path field. When there is no folder or the whole
// path does not fit, the field is left empty, so the file's reader reports
// it as not opened instead of reading a cut path. Returns whether it fit.
bool MakeDataPath(std::string_view folder, std::string_view name, char (&out)[kPathFieldSize]);

}  // namespace engine
