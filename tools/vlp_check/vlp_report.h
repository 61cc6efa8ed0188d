// The checker's report of one loaded print-data file: one "key: value"
// line per item, in a fixed order, for people and for scripts.
#pragma once

#include <string>

#include "dot_totals.h"
#include "viewer/vlp_file.h"

namespace vlp_check {

// The command-line sentence of a parser result code; empty for 0.
std::string ResultMessage(int code);

// The report of `file` after LoadFile returned `code` with `detail`;
// `totals` is the dot-total check of a job that loaded, else null.
std::string FormatReport(const viewer::CVlpFile& file, int code, const std::string& detail,
                         const DotTotals* totals);

}  // namespace vlp_check
