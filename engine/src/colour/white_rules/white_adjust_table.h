// The highlight step: the white plane scaled by a percentage that depends on
// the pixel's hue and lightness, from the text table "K315.vlw".
//
// The file: a title line, then 9 lines (lightness 0, 32, ..., 224, 255) of
// 13 comma-separated percentages: field 0 neutral, fields 1..12 the hues
// 45, 75, ..., 375 (1 red, 3 yellow, 5 green, 7 cyan, 9 blue, 11 magenta).
// 100 keeps half of W; 200 at highlight level 400 keeps all of it.
// Codes: WhiteAdjustCode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include "engine_codes/colour_codes.h"

namespace engine {

inline constexpr std::string_view kWhiteAdjustFileName = "K315.vlw";

// T[k][i]: field k of lightness line i; row 13 repeats row 1 so that the
// last hue sector interpolates back to red.
using WhiteAdjustPercents = std::array<std::array<std::uint8_t, 9>, 14>;

// Hues of the integer hue model run from 45 to 404.
inline constexpr std::int32_t kFirstHue = 45;
inline constexpr std::int32_t kHues = 360;

struct WhiteAdjustTable {
  std::int32_t start = 0;  // first plane sample of the row's pixels
  std::int32_t width = 0;  // pixels in the row
  std::int32_t highlightLevel = 0;
  WhiteAdjustPercents t{};
  // Worked out from t once: the neutral percentage m of each lightness and
  // the hue percentage l of each hue and lightness, each kept to a byte.
  std::array<std::uint8_t, 256> neutral{};
  std::array<std::array<std::uint8_t, 256>, kHues> hued{};
};

// A table of the given percentages with its lookups worked out.
std::unique_ptr<WhiteAdjustTable> MakeWhiteAdjustTable(const WhiteAdjustPercents& t, std::int32_t width,
                                                       std::int32_t start, std::int32_t highlightLevel);

// The table of a "K315.vlw" text, or nothing when the text is not one: fewer
// than ten lines, a line longer than 99 characters, a line without 13
// decimal fields, or a value outside 0..255.
std::optional<WhiteAdjustPercents> ParseWhiteAdjustText(std::span<const std::uint8_t> text);

// Reads "K315.vlw" from the data folder. nullptr with kWhiteAdjustNoFile in
// `err`.
std::unique_ptr<WhiteAdjustTable> CreateWhiteAdjustTable(std::int32_t width, std::int32_t start,
                                                         std::int32_t highlightLevel, std::int32_t& err);

// The same from a given file.
std::unique_ptr<WhiteAdjustTable> CreateWhiteAdjustTableFrom(std::string_view path, std::int32_t width,
                                                             std::int32_t start, std::int32_t highlightLevel,
                                                             std::int32_t& err);

struct HueLightness {
  std::int32_t lightness = 0;  // (largest + smallest) / 2
  std::int32_t chroma = 0;     // largest - smallest
  std::int32_t hue = 0;        // 45..404; 0 for grey
};

// Integer six-sector hue of 8-bit R, G, B.
HueLightness RgbToHueLightness(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Scales W (the samples start .. start + width - 1 of `whitePlane`) by the
// table for the row's RGB pixels (3 bytes each). Results are kept within
// 0..65535. 0 or kWhiteAdjustBadLine.
[[nodiscard]] std::int32_t AdjustWhiteLine(const WhiteAdjustTable* table, std::span<const std::uint8_t> rgbRow,
                                           std::span<std::uint16_t> whitePlane);
// The same on `count` given pixels (3 bytes each) and their white samples
// w[0 .. count - 1], whatever the table's width: for a line of distinct pixels.
void AdjustWhitePixels(const WhiteAdjustTable& table, const std::uint8_t* rgb, std::uint16_t* w,
                       std::int32_t count);

}  // namespace engine
