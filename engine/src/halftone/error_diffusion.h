// Error diffusion: the halftoning of normal printing, with the white spread
// over two bit-planes (three levels) or four bit-planes (five levels).
//
// Units: an ink value is 0..65280 (full ink; a larger value counts as full
// ink); inside the diffusion 0xFF0000 is one full dot, so a value
// contributes value x 256 and a threshold byte t compares as t x 65536.
// Each plane keeps two interleaved rows of error cells and alternates its
// direction line by line (serpentine), starting left to right after
// creation or reset.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "plane_buffer.h"

namespace engine {

inline constexpr int kMaxDiffusionPlanes = 10;
inline constexpr int kWhiteDiffusionPlane = 4;

// One plane's error rows and position. Pixel x of the row being written is
// cells[currentOffset + stride x], of the row above cells[previousOffset +
// stride x]; the pixels x = -1 and x = width flank the rows and keep their
// seeds. A lone plane interleaves its two rows (stride 2, offsets 4 and 5);
// the four planes of a group interleave theirs pixel by pixel, row by row
// and plane by plane (stride 8: four cells of one row, then four of the
// other), so that one vector holds a pixel's cells of every plane. Either
// way the cells hold the same values: logical cell j (0 .. cellCount - 1) of
// the lone layout is CellOf(state, j).
struct DiffusionState {
  std::int32_t* cells = nullptr;  // cellCount values inside the diffuser
  std::int32_t currentOffset = 4;
  std::int32_t previousOffset = 5;
  std::int32_t cellCount = 0;  // 2 x width + 16
  std::int32_t stride = 2;     // 2, or kDiffusionGroupPlanes x 2 in a group
  bool forwardNext = true;
  std::int32_t seedPosition = 0;
};

// The planes of the colour group (K, Y, C, M), diffused side by side when
// the diffuser is built grouped.
inline constexpr int kDiffusionGroupPlanes = 4;

// Where logical cell j of the lone layout lies in a state's cells.
inline std::int32_t CellIndex(const DiffusionState& state, std::int32_t j) {
  return state.stride * (j >> 1) + (j & 1) * (state.stride / 2);
}
inline std::int32_t CellOf(const DiffusionState& state, std::int32_t j) { return state.cells[CellIndex(state, j)]; }

struct ErrorDiffuser {
  std::array<DiffusionState, kMaxDiffusionPlanes> states{};
  std::int32_t planeCount = 0;
  std::int32_t width = 0;
  bool grouped = false;  // planes 0..3 share one block of cells, a group
  std::vector<std::int32_t> cellStore;  // every plane's cells, one block
  std::vector<std::uint8_t> levels;     // one line of five-level decisions
};

// A diffuser for lines of up to `width` pixels and `planes` (1..10) planes
// in their start state; nothing when the sizes are out of range. `grouped`
// (with 4 planes or more) lays planes 0..3 out as a group, which
// DiffuseColorGroup runs side by side; the results are the same either way.
std::unique_ptr<ErrorDiffuser> CreateErrorDiffuser(std::uint32_t width, std::uint32_t planes,
                                                   bool grouped = false);
// Every plane back to its start state: cells re-seeded, left to right next,
// seed position 0.
void ResetErrorDiffuser(ErrorDiffuser& diffuser);
// Lays planes 0..3 out as a group or each on its own (as CreateErrorDiffuser
// does), their cells, directions and positions kept: the lines that follow
// come out the same either way. Nothing changes for a diffuser of fewer
// than 4 planes.
void RegroupErrorDiffuser(ErrorDiffuser& diffuser, bool grouped);

// The line steps. Planes are numbered as in the plane buffers (0 K, 1 Y,
// 2 C, 3 M, 4 W, ...); output planes are packed bits, first pixel in bit 7,
// (width + 7) / 8 bytes written each, unused low bits of the last byte 0.
// Each diffused plane draws its threshold start from the thread's generator
// in plane order. Preconditions (checked by the halftoner): 0 <= width <=
// the diffuser's width; `input` is wide with the planes read, `output` has
// the planes written and at least (width + 7) / 8 bytes per plane.
//
// Every plane of the diffuser, one bit per dot: input planes 0..n-1 into
// output planes 0..n-1.
void DiffusePlanes(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t width);
// Planes K, Y, C, M (0..3), one bit per dot.
void DiffuseColorPlanes(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t width);
// Input W (plane 4) as three levels: output plane 4 (first white layer) is
// diffused up to half of full white (32640) and solid above it, where output
// plane 5 (highlight layer) takes the rest.
void DiffuseWhiteHighlight(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t width);
// Input W (plane 4) as five levels over output planes 4..7, each carrying a
// quarter of the white; the process-wide phase counters rotate which planes
// take the dots of partial levels.
void DiffuseWhiteMultiLevel(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output,
                            std::int32_t width);

// The same steps one plane at a time, for lines whose threshold starts were
// drawn before (in the order above: plane 0 first, the white last), so that
// the planes of a line can run on different threads. Each touches only its
// own plane's state and output planes (the white's four with five levels).
void DiffuseOneBitPlane(ErrorDiffuser& diffuser, std::int32_t plane, const PlaneRow& input, PlaneRow& output,
                        std::int32_t width, std::int32_t start);
// Planes K, Y, C, M (0..3) of one line with their starts, one bit per dot:
// side by side when the diffuser is grouped, else one after the other. It
// touches only those planes' states and output planes.
void DiffuseColorGroup(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t width,
                       const std::array<std::int32_t, kDiffusionGroupPlanes>& starts);
void DiffuseWhiteHighlightFrom(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t width,
                               std::int32_t start);
void DiffuseWhiteMultiLevelFrom(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output,
                                std::int32_t width, std::int32_t start);
// One plane back to its start state, as ResetErrorDiffuser does for all.
void ResetDiffusionPlane(ErrorDiffuser& diffuser, std::int32_t plane);

}  // namespace engine
