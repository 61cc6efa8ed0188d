// Why a path cannot be read as a print-data file, in words.
#pragma once

#include <string>
#include <string_view>

namespace vlp_check {

// "no such file", "it is a folder", "not a regular file (a device, a pipe
// or a socket)", or the system's reason ("Permission denied").
std::string OpenFailureReason(std::string_view path);

}  // namespace vlp_check
