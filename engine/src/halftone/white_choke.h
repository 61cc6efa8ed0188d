// The white choke: shrinks the converted white plane before halftoning so
// that the under-base retreats by the choke radius wherever white stops.
//
// A white sample keeps its value only when the white plane has white under
// every cell of an element around it: a circle of radius r, or for unequal
// radii an ellipse reaching radiusY rows up and down and radiusX columns
// left and right. The line pipeline keeps a window of 2r + 1 converted rows,
// pushes every row (or an empty one) into the choke's own ring, and applies
// the choke to the window row at the ring's centre just before halftoning.
// Rows before and after the page and columns beyond the line count as rows
// and columns without white.
//
// Codes: WhiteChokeCode.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine_codes/halftone_codes.h"
#include "k315imgprcs2.h"
#include "plane_buffer.h"

namespace engine {

// The largest choke radius in pixels (the print data carries the radius in
// one byte); a larger one cannot be built.
inline constexpr std::int32_t kMaxChokeRadius = 255;

struct WhiteChoke {
  bool on = false;         // white on and a radius set; otherwise nothing happens
  bool withColor = false;  // remove white only where colour ink is printed
  std::int32_t radiusX = 0;
  std::int32_t radiusY = 0;
  bool circle = false;  // radiusX == radiusY
  std::int32_t r = 0;   // max(radiusX, radiusY)
  std::int32_t lineWidth = 0;
  std::int32_t ringRows = 0;  // 2r + 1
  // ringRows rows of lineWidth white samples, as they were converted.
  std::vector<std::uint16_t> ring;
  // Per ring row, lineWidth + 1 entries: the nearest sample without white
  // at or left of a column (far below 0 when there is none), and at or right
  // of it (column lineWidth, beyond the line, counts as without white); they
  // let the scan pass over runs of columns at once.
  std::vector<std::int32_t> emptyLeft;
  std::vector<std::int32_t> emptyRight;
  // Per ring row, 1 while it holds an empty row (no white, its indexes the
  // columns themselves): a run of blank rows fills each ring row once.
  std::vector<std::uint8_t> emptyRows;
  std::int32_t ringWrite = 0;
  std::int32_t centre = 0;  // -(r + 1) at the start
  std::int32_t emptyRun = 0;
  // (2r + 1) x (2r + 1) cells, row offset i = -r..r (negative: earlier rows)
  // by column offset j = -r..r; 1 where the cell is part of the element.
  std::vector<std::uint8_t> element;
  // Each element row's cells are the columns -reach..reach; -1: no cells.
  std::vector<std::int32_t> rowReach;
  // The row offsets i of the element rows that have cells.
  std::vector<std::int32_t> activeRows;
};

// The choke for the white settings and a line of `width` samples. Nothing,
// with kChokeNoRingMemory in `error`, for a radius above kMaxChokeRadius or
// a ring beyond the plane buffer limit; `error` is 0 on success. Negative
// radii count as 0.
std::unique_ptr<WhiteChoke> CreateWhiteChoke(const WhiteSettings& settings, std::int32_t width,
                                             std::int32_t* error);

// Takes the next row into the ring: the white plane (plane 4) of `row`, or
// an empty row when `row` is null (a blank row or a drain step).
[[nodiscard]] std::int32_t PushChokeRow(WhiteChoke* choke, const PlaneRow* row);

// Removes white from `row`, the window row now at the ring's centre, where
// the element around a sample finds a ring sample without white, and within
// radiusX columns of the line's ends. With `withColor` only samples under
// colour ink (any of planes 0..3 non-zero) are removed.
[[nodiscard]] std::int32_t ApplyWhiteChoke(WhiteChoke* choke, PlaneRow* row);

}  // namespace engine
