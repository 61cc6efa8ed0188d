// The contrast step: an input tone curve mixed from the Improve file.
//
// A non-zero `improveLevel` rebuilds the session's colour look-up table once
// through this curve (RebuildThroughImprove of the ink front); the table
// object lives only for that rebuild.
// Codes: ImproveCode.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "curve_mix.h"
#include "engine_codes/colour_codes.h"

namespace engine {

inline constexpr std::int32_t kImproveFileType = 7;
inline constexpr std::int32_t kImproveDepth = 10;

// 256 values in 10-bit units (identity 4k at index k), indexed by the 8-bit
// input value of one channel.
struct ImproveTable {
  Curve256 curve{};
};

// Level n of the five file curves c0, c10, c20, c30, c40 (0 <= n <= 40).
Curve256 MixImproveCurves(const std::array<Curve256, 5>& fileCurves, std::int32_t level);

// Reads the Improve file at `path` and mixes its curve for `level` into the
// table. 0, kImproveNotOpened, kImproveBadHeader, kImproveShortCurve or
// kImproveBadCurve.
[[nodiscard]] std::int32_t ReadImproveFile(ImproveTable& table, std::string_view path, std::int32_t level);

// A table for `level` from the file, or nullptr with the code in `err`.
std::unique_ptr<ImproveTable> CreateImproveTable(std::string_view path, std::int32_t level, std::int32_t& err);

// The table's curve, or nullptr with kImproveBadCurve in `err` for no table.
const Curve256* GetImproveCurve(const ImproveTable* table, std::int32_t& err);

}  // namespace engine
