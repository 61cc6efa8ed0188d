// The white plane's rules with white on: pure white gets no white ink, and
// around a key (transparent) colour the inks and the white fade out.
//
// The rule reads the row's RGB pixels as the application drew them (the
// colour stage sets the row before a White Only row is turned into grey;
// with the row-copy flag the rule keeps its own copy) and works on the
// planes after the colour look-up table: K, Y, C, M on the 0..4080 scale,
// W on that scale before and on the calibrated 16-bit scale after the rule
// when the key is on (the key rule maps W through the white curve itself).
// Codes: KeyColourCode.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine_codes/colour_codes.h"
#include "ink_planes.h"

namespace engine {

// The fade over the squared distance from the key colour, scaled to 0..254.
extern const std::uint8_t kKeyFadeCurve[256];

struct KeyColorRule {
  bool keyOn = false;
  std::uint8_t keyR = 0, keyG = 0, keyB = 0;
  std::int64_t inkRadiusSquared = 0;    // r x r
  std::int64_t whiteRadiusSquared = 0;  // w x w, w = trunc(3r + 0.5)
  std::int32_t start = 0;               // first plane sample of the row's pixels
  std::int32_t width = 0;               // pixels in the row
  std::int32_t whiteInkMode = 0;
  bool rowCopy = false;
  std::vector<std::uint8_t> ownRow;           // width x 3 bytes when rowCopy
  const std::uint8_t* row = nullptr;          // the current row, or nullptr before one is set
  std::span<const std::uint16_t> whiteCurve;  // the calibration's white curve (not owned)
};

struct KeyColorOptions {
  bool keyOn = false;
  std::uint32_t keyRgb = 0;  // 0x00BBGGRR
  std::int32_t radius = 0;
  std::int32_t start = 0;  // first plane sample of the row's pixels
  std::int32_t width = 0;  // pixels in the row
  bool rowCopy = false;    // keep a copy of the row (White Only greys the caller's row later)
  std::int32_t whiteInkMode = 0;
};

std::unique_ptr<KeyColorRule> CreateKeyColorRule(const KeyColorOptions& options);

// Takes the row's RGB pixels (3 bytes each, at least width of them), or
// copies them with the row-copy flag. An empty row (a blank band row) leaves
// the rule without a row, so that it changes nothing. 0 or kKeyColourBadLine.
[[nodiscard]] std::int32_t SetKeyColorLine(KeyColorRule* rule, std::span<const std::uint8_t> rgbRow);

// The calibration table's white curve (4081 entries, owned by the colour
// stage beside the rule).
void SetKeyWhiteCurve(KeyColorRule& rule, std::span<const std::uint16_t> whiteCurve);

// Applies the rule to the planes K, Y, C, M, W (rows of `rowLength`
// samples) at the rule's pixels; nothing before a row has been set. 0, or
// kKeyColourBadApply for no rule or planes that cannot hold the rule's pixels.
[[nodiscard]] std::int32_t ApplyKeyColorRule(KeyColorRule* rule, const InkPlanes& planes, std::int32_t rowLength);

// The same on `count` given pixels (3 bytes each) into samples offset ..
// offset + count - 1 of the five planes, whatever row the rule holds: for a
// line of distinct pixels. Preconditions: the planes hold those samples.
void ApplyKeyColorPixels(const KeyColorRule& rule, const std::uint8_t* rgb, const InkPlanes& planes,
                         std::int32_t offset, std::int32_t count);

// W = 0 at every pure-white (255, 255, 255) pixel of the row. 0 or
// kKeyColourBadPureWhite.
[[nodiscard]] std::int32_t ClearPureWhite(KeyColorRule* rule, const InkPlanes& planes, std::int32_t rowLength);

}  // namespace engine
