// The viewer's preview of a loaded print-data file as a PNG image.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "viewer/vlp_file.h"

namespace vlp_check {

// The preview pixels of `file` (as Render drew them) as PNG bytes, top row
// first; nothing, with a reason in `error`, when there is no preview (a job
// without a layer start) or the encoder fails.
std::optional<std::vector<std::uint8_t>> EncodePreviewPng(const viewer::CVlpFile& file, std::string* error);

// Writes the PNG to `path` through a temporary file renamed into place, so
// that `path` never holds a part of an image. False, with a reason in
// `error`, when it cannot.
bool WritePreviewPng(const viewer::CVlpFile& file, const std::string& path, std::string* error);

}  // namespace vlp_check
