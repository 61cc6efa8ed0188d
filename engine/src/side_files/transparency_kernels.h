// Per-row kernels of the transparency records: grey values of an RGB row,
// the inks of a line scaled by a grey row, and run-length decoding.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// Factors f[g] by which white ink is kept at grey g: 0 at 0, 65535 at 255,
// nearly linear at the dark end and steep at the light end.
extern const std::array<std::uint16_t, 256> kWhiteTransparencyCurve;

// grey[x] = (3 R + 6 G + B) / 10 of pixel x. Preconditions: `rgb` holds
// 3 x width bytes, `grey` width bytes.
void RgbRowToGrey(const std::uint8_t* rgb, std::int32_t width, std::uint8_t* grey);

// Scales pixels 0 .. count - 1: each colour plane value becomes
// value x g / 255; with `white` set, white becomes W x f[g] / 65535.
// Preconditions: every plane holds `count` values, `grey` count bytes.
void ScaleInksByGrey(std::span<std::uint16_t* const> colourPlanes, std::uint16_t* white,
                     const std::uint8_t* grey, std::int32_t count);

// Decodes run-length runs (control c >= 0: c + 1 literal bytes; c < 0: one
// byte repeated 1 - c times) into `out`. The decoded length, or nothing
// when a run is cut short or would go past the end of `out`.
std::optional<std::size_t> DecodeRunLength(std::span<const std::uint8_t> coded, std::span<std::uint8_t> out);

}  // namespace engine
