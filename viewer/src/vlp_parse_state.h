// The working state of one parse of a print-data job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/vlp_reader.h"

namespace viewer {

// Entries of the CR-scan queue of one layer.
inline constexpr int kMaxCRScans = 200;

struct VlpParseState {
  VlpReader* file = nullptr;
  std::string* errorText = nullptr;

  int startSeen = 0;
  int endSeen = 0;
  int headMoveMode = 0;
  // Queue of CR-scan pairs (bytes) of the current layer, and the pair that
  // applies to the rows being read.
  int crScanCount = 0;
  std::uint16_t rightTrim[kMaxCRScans] = {};
  std::uint16_t leftOffset[kMaxCRScans] = {};
  int passIndex = 0;
  int compression = 5;
  // One decoded raster row; empty until the first layer start.
  std::vector<std::uint8_t> lineBuffer;
  // One run-length record's payload where it does not lie whole in the
  // reader's block (at most 65535 bytes).
  std::vector<std::uint8_t> recordBuffer;
  int topOffset = 0;
  // Dot rows, 64-bit: a job of 16-bit feeds cannot overflow them.
  std::int64_t feedTotal = 0;
  std::int64_t rowPosition = 0;
  int planePosition = 0;
  std::uint64_t commandBytes = 0;
  int whiteLayer = 0;
  int orderCheck = 0;
  int colorShift = 0;
};

// Keeps `text` as the diagnostic text and returns `code`.
inline int Fail(VlpParseState& s, int code, const std::string& text) {
  if (s.errorText) *s.errorText = text;
  return code;
}

// The level text: the localized "Level", a blank and the number.
std::string LevelText(int level);

}  // namespace viewer
