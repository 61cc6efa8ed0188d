// Follows one layer's pass records and rebuilds the nozzle rows they print.
//
// A reading of the pass records as the printer takes them: CmdLF moves the
// paper (dot rows from the first nozzle at feed 0), CmdScanDirection starts
// a printed pass and takes the next CmdCRScan pair from the queue (the CR
// scans run one printed pass ahead), then 128 nozzle rows follow, each a
// CmdZeroRaster or one raster record per plane, raw, run-length or zlib
// coded as the last CmdCompress says; with head-move mode 1 a record holds
// the bytes from the pass's left offset up to its right trim. Any record out
// of this order, or a row that does not decode to its length, is an error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "record_list.h"

namespace engine::testing {

struct PrintedRow {
  std::int64_t dotRow = 0;   // feed position of the pass + nozzle x size
  std::int32_t pass = 0;     // printed pass, counted from 0
  std::int32_t nozzle = 0;
  bool zero = false;         // a CmdZeroRaster
  std::vector<std::vector<std::uint8_t>> planes;  // full rows (zero outside the trim)
};

struct RebuiltLayer {
  std::vector<PrintedRow> rows;
  std::int32_t passes = 0;
  std::string error;  // empty when the records read cleanly
};

struct LayerShape {
  std::int32_t size = 4;       // dot rows between nozzles
  std::int32_t rowBytes = 0;
  std::int32_t planeCount = 1;
  bool headMove = false;
  std::int32_t compressValue = 0;  // the CmdCompress value in force before the first record
};

RebuiltLayer RebuildLayer(std::span<const JobItem> items, const LayerShape& shape);

// The run-length code (CmdCompress 5) decoded; nothing when it is malformed
// or does not give exactly `length` bytes.
std::optional<std::vector<std::uint8_t>> DecodeRunLength(std::span<const std::uint8_t> code, std::size_t length);

}  // namespace engine::testing
