// The checker's report of one loaded print-data file: one "key: value"
// line per item, in a fixed order, for people and for scripts.
#pragma once

#include <string>

#include "viewer/vlp_file.h"

namespace vlp_check {

// A text as one line: backslash, line feed, carriage return and the other
// control bytes are escaped ("\\", "\n", "\r", "\xHH").
std::string EscapeLine(const std::string& text);

// The report of `file` after LoadFile returned `code` with `detail`.
std::string FormatReport(const viewer::CVlpFile& file, int code, const std::string& detail);

}  // namespace vlp_check
