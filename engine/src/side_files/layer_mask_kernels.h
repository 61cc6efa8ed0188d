// Per-row kernels of the layer file: the key-colour mask of an RGB row and
// the mask applied to the ink planes of a line.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

// Sets bit j of `mask` (bit 7 of byte 0 first) for every pixel j of `rgb`
// whose red, green and blue bytes equal key[0..2]. Preconditions: `mask` is
// zeroed and holds at least ceil(width / 8) bytes; `rgb` holds 3 x width
// bytes. Returns whether any pixel matched.
bool BuildKeyMaskRow(const std::uint8_t* rgb, std::int32_t width, const std::int32_t key[3],
                     std::uint8_t* mask);

// Sets every plane to 0 at the pixels of [0, count) whose mask bit is 0;
// pixels beyond the mask's bits count as 0. Preconditions: each plane holds
// `count` values from its pointer on.
void ApplyMaskBits(std::span<std::uint16_t* const> planes, std::int32_t count,
                   std::span<const std::uint8_t> mask);

}  // namespace engine
