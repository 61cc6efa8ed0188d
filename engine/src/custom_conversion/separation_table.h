// Separation: 10-bit RGB (0..1020 per channel) into the inks K, Y, C, M.
//
// Modes: 0 grey balance through the Gray file's curves, 1 grey component
// spread over the colours, 2 grey component into black blended by a fixed
// curve, 3 as 0 plus a white plane, 4 plain under-colour removal, 5 every
// ink thresholded to 0 or full (65280). Outputs are on the 0..4080 scale
// (mode 5: 0 or 65280). Codes: SeparationCode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include "engine_codes/custom_codes.h"

namespace engine {

inline constexpr int kSeparationTop = 1020;  // the last index of an expanded curve
inline constexpr std::uint16_t kSeparationInkTop = 4080;
using SeparationCurve = std::array<std::uint16_t, kSeparationTop + 1>;

struct SeparationTable {
  std::int32_t mode = 0;
  SeparationCurve grayC{}, grayM{}, grayY{}, grayK{};  // modes 0 and 3
  SeparationCurve blend{};                             // mode 2
};

// The blend curve's 256 source values.
extern const std::array<std::uint16_t, 256> kSeparationBlendSource;

// entry 4j + i = (i v[j+1] + (4 - i) v[j]) / 4; entry 1020 = v[255].
void ExpandCurve4(std::span<const std::uint16_t, 256> v, SeparationCurve& out);

// Modes 0 and 3 read the Gray file (four curves C, M, Y, K; values above 4080
// are taken as 4080); mode 2 expands the blend curve; other modes need nothing
// here (an unknown mode fails at the first line). nullptr with
// kSeparationNotOpened, kSeparationShortCurve or kSeparationBadHeader in
// `error`.
std::unique_ptr<SeparationTable> CreateSeparationTable(std::int32_t mode, std::string_view grayPath,
                                                       std::int32_t* error);

// Separates `count` pixels of 3 x uint16 (R, G, B, each clamped to 1020) into
// positions start .. start + count - 1 of planes K, Y, C, M, and in mode 3 W
// when a fifth plane is given. kSeparationBadLine for no table or fewer than
// four planes, kSeparationBadMode for a mode outside 0..5.
[[nodiscard]] std::int32_t SeparateLine(const SeparationTable* table, const std::uint16_t* rgb,
                                        std::span<std::uint16_t* const> planes, std::int32_t count, std::int32_t start);

}  // namespace engine
