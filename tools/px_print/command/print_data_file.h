// Files px-print is given that already hold print data: an earlier print is
// the only file an output may replace, and print data is no image.
#pragma once

#include <optional>
#include <string>

namespace pxprint {

// Whether the file at the host path `path` is print data, judged by its
// head as the viewer's parser reads it: zero bytes (the engine's preamble),
// then the job start. Only the first 64 KiB are read; anything but a
// regular file is not print data.
bool IsPrintDataFile(const std::string& path);

// Why px-print must not replace what is at `path` with print data: nothing
// when nothing is there, or an empty file, or print data.
std::optional<std::string> NotReplaceable(const std::string& path);

}  // namespace pxprint
