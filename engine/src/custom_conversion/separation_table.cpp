// Separation tables: the Gray file's curves and the blend curve, expanded.
#include "separation_table.h"

#include <algorithm>

#include "data_file_header.h"

namespace engine {

namespace {

constexpr std::int32_t kGrayFileType = 5;
constexpr std::int32_t kGrayDepth = 12;

}  // namespace

// Linear interpolation in quarter steps, truncated: neighbours 10 and 13 give 10, 10, 11, 12, and
// the 13 opens the next group.
void ExpandCurve4(std::span<const std::uint16_t, 256> v, SeparationCurve& out) {
  // Stops at 254 because each step reads v[j + 1]; the last entry written is 1019, which leaves
  // 1020 for the line after the loop.
  for (std::size_t j = 0; j < 255; ++j)
    for (std::uint32_t i = 0; i < 4; ++i)
      out[4 * j + i] = static_cast<std::uint16_t>((i * v[j + 1] + (4 - i) * v[j]) / 4);
  out[kSeparationTop] = v[255];
}

std::unique_ptr<SeparationTable> CreateSeparationTable(std::int32_t mode, std::string_view grayPath,
                                                       std::int32_t* error) {
  auto fail = [error](std::int32_t code) {
    if (error) *error = code;
    return nullptr;
  };
  if (error) *error = 0;
  auto table = std::make_unique<SeparationTable>();
  table->mode = mode;

  if (mode == 0 || mode == 3) {
    DataFileBody file;
    if (const std::int32_t code = file.Open(grayPath, {kGraySignature, kGrayFileType, kGrayDepth},
                                            {kSeparationNotOpened, kSeparationBadHeader, kSeparationShortCurve});
        code < 0)
      return fail(code);
    // The list follows the curve order in the file, not the K, Y, C, M order of the planes;
    // reordering it would load curves into the wrong inks.
    for (SeparationCurve* curve : {&table->grayC, &table->grayM, &table->grayY, &table->grayK}) {
      std::array<std::uint16_t, kCurveEntries> source{};
      // One short curve discards the whole table, so no caller gets a partly filled one.
      if (!file.TakeCurve(source)) return fail(kSeparationShortCurve);
      // Gray curves are ink amounts on the 0..4080 scale; larger values
      // would index past the calibration curves that follow.
      for (std::uint16_t& v : source) v = std::min<std::uint16_t>(v, kSeparationInkTop);
      // Interpolating after the clamp keeps every expanded entry within 4080 as well, since each
      // is a weighted mean of two clamped values.
      ExpandCurve4(source, *curve);
    }
  } else if (mode == 2) {
    ExpandCurve4(kSeparationBlendSource, table->blend);
  }
  return table;
}

}  // namespace engine
