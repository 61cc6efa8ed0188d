// The per-nozzle dot counts of the colour layer as a text file for service.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "dot_table.h"

namespace engine {

inline constexpr std::string_view kPinDotFilePath = "C:\\PinDot.csv";

// The file's text: a line of the four totals (C, M, Y, K), then one line per
// nozzle 1..128; lines end in CR LF. `colorTables` are the colour layer's
// tables in plane order K, Y, C, M; counts are written as counted.
std::string PinDotText(std::span<const DotTable, 4> colorTables);

// Writes "C:\PinDot.csv", replacing an older file. Nothing happens when the
// file cannot be written or fewer than four tables are given.
void WritePinDotFile(std::span<const DotTable> colorTables);

}  // namespace engine
