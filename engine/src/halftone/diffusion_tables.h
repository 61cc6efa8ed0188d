// Constant tables of the error diffusion: error seeds and threshold tables.
#pragma once

#include <cstdint>

namespace engine {

inline constexpr int kSeedTableSize = 256;
inline constexpr int kThresholdTableSize = 4096;

// Units of the diffusion: an ink value of kFullInk (or more) is full ink;
// inside the cells kFullDot is one full dot. Table and seed positions wrap
// with the masks.
inline constexpr std::uint32_t kFullInk = 65280;
inline constexpr std::int32_t kFullDot = 0xFF0000;
inline constexpr std::uint32_t kTableMask = kThresholdTableSize - 1;
inline constexpr std::uint32_t kSeedMask = kSeedTableSize - 1;

// Error seeds; a seed s stands for the error s x 65536. Cells start with
// them, and a pixel without ink takes the next one instead of its error.
extern const std::int16_t kSeedTable[kSeedTableSize];
// Thresholds of the one-bit and three-level diffusion (a byte t compares as
// t x 65536): 70 % are 2, the others lie in 94..222.
extern const std::uint8_t kThresholdTable[kThresholdTableSize];
// Thresholds T1..T4 of the five-level white, read at one common position:
// T1 in 0..63, T2 in 64..127, T3 in 128..191, T4 in 192..255, so that at
// every position T1 < T2 < T3 < T4.
extern const std::uint8_t kLevelThresholdTables[4][kThresholdTableSize];

}  // namespace engine
