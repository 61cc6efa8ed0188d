// The white choke: its ring of converted white rows, the element, and the
// scan that decides which white samples of the centre row are removed.
#include "white_choke.h"

#include <algorithm>
#include <limits>

#include "empty_samples_kernels.h"

namespace engine {
namespace {

bool RowFits(const WhiteChoke& choke, const PlaneRow& row) {
  return row.wide() && row.planeCount() >= 5 && row.rowWidth() >= choke.lineWidth;
}

bool InElement(const WhiteChoke& choke, std::int64_t i, std::int64_t j) {
  if (choke.circle) return i * i + j * j <= static_cast<std::int64_t>(choke.r) * choke.r;
  const std::int64_t rx2 = static_cast<std::int64_t>(choke.radiusX) * choke.radiusX;
  const std::int64_t ry2 = static_cast<std::int64_t>(choke.radiusY) * choke.radiusY;
  return rx2 * ry2 >= rx2 * i * i + ry2 * j * j;
}

void BuildElement(WhiteChoke& choke) {
  const std::int32_t r = choke.r;
  const std::size_t side = 2 * static_cast<std::size_t>(r) + 1;
  choke.element.assign(side * side, 0);
  choke.rowReach.assign(side, -1);
  for (std::int32_t i = -r; i <= r; ++i)
    for (std::int32_t j = -r; j <= r; ++j)
      if (InElement(choke, i, j)) {
        choke.element[static_cast<std::size_t>(i + r) * side + static_cast<std::size_t>(j + r)] = 1;
        auto& reach = choke.rowReach[static_cast<std::size_t>(i + r)];
        reach = std::max(reach, j);
      }
  for (std::int32_t i = -r; i <= r; ++i)
    if (choke.rowReach[static_cast<std::size_t>(i + r)] >= 0) choke.activeRows.push_back(i);
}

// The ring and its indexes; false when they would exceed the plane buffer
// limit.
bool BuildRing(WhiteChoke& choke) {
  const std::size_t rows = static_cast<std::size_t>(choke.ringRows);
  const std::size_t width = static_cast<std::size_t>(choke.lineWidth);
  if (rows * (width + 1) * (sizeof(std::uint16_t) + 2 * sizeof(std::int32_t)) > kMaxPlaneBufferBytes) return false;
  choke.ring.assign(rows * width, 0);
  choke.emptyLeft.resize(rows * (width + 1));
  choke.emptyRight.resize(rows * (width + 1));
  choke.emptyRows.assign(rows, 1);
  // Every ring row starts empty.
  for (std::size_t row = 0; row < rows; ++row)
    for (std::size_t c = 0; c <= width; ++c) {
      choke.emptyLeft[row * (width + 1) + c] = static_cast<std::int32_t>(c);
      choke.emptyRight[row * (width + 1) + c] = static_cast<std::int32_t>(c);
    }
  return true;
}

std::int32_t* EmptyLeftRow(WhiteChoke& choke, std::int32_t ringRow) {
  return choke.emptyLeft.data() + static_cast<std::size_t>(ringRow) * static_cast<std::size_t>(choke.lineWidth + 1);
}
std::int32_t* EmptyRightRow(WhiteChoke& choke, std::int32_t ringRow) {
  return choke.emptyRight.data() + static_cast<std::size_t>(ringRow) * static_cast<std::size_t>(choke.lineWidth + 1);
}

}  // namespace

void IndexEmptySamplesReference(const std::uint16_t* samples, std::int32_t width, std::int32_t* left,
                                std::int32_t* right) {
  std::int32_t last = kNoEmptyLeft;
  for (std::int32_t c = 0; c < width; ++c) {
    if (samples[c] == 0) last = c;
    left[c] = last;
  }
  left[width] = width;
  std::int32_t next = width;
  right[width] = width;
  for (std::int32_t c = width - 1; c >= 0; --c) {
    if (samples[c] == 0) next = c;
    right[c] = next;
  }
}

std::unique_ptr<WhiteChoke> CreateWhiteChoke(const WhiteSettings& settings, std::int32_t width,
                                             std::int32_t* error) {
  if (error) *error = 0;
  auto choke = std::make_unique<WhiteChoke>();
  choke->radiusX = std::max(settings.chokeWidthX, 0);
  choke->radiusY = std::max(settings.chokeWidthY, 0);
  choke->on = settings.whiteOn != 0 && (choke->radiusX > 0 || choke->radiusY > 0);
  choke->withColor = settings.chokeWithColor != 0;
  choke->circle = choke->radiusX == choke->radiusY;
  choke->r = std::max(choke->radiusX, choke->radiusY);
  choke->lineWidth = width;
  if (!choke->on) return choke;
  choke->ringRows = 2 * choke->r + 1;
  choke->centre = -(choke->r + 1);
  if (choke->r > kMaxChokeRadius || width <= 0 || !BuildRing(*choke)) {
    if (error) *error = kChokeNoRingMemory;
    return nullptr;
  }
  BuildElement(*choke);
  return choke;
}

std::int32_t PushChokeRow(WhiteChoke* choke, const PlaneRow* row) {
  if (!choke) return kChokeBadPush;
  if (!choke->on) return 0;
  if (row && !RowFits(*choke, *row)) return kChokeRowDoesNotFit;
  const std::int32_t width = choke->lineWidth;
  std::uint16_t* samples = choke->ring.data() + static_cast<std::size_t>(choke->ringWrite) * static_cast<std::size_t>(width);
  std::int32_t* left = EmptyLeftRow(*choke, choke->ringWrite);
  std::int32_t* right = EmptyRightRow(*choke, choke->ringWrite);
  std::uint8_t& empty = choke->emptyRows[static_cast<std::size_t>(choke->ringWrite)];
  if (row) {
    std::copy_n(row->widePlane(4), width, samples);
    IndexEmptySamplesVector(samples, width, left, right);
    empty = 0;
    choke->emptyRun = 0;
  } else {
    if (!empty) {
      std::fill_n(samples, width, std::uint16_t{0});
      for (std::int32_t c = 0; c <= width; ++c) left[c] = right[c] = c;
      empty = 1;
    }
    if (choke->emptyRun < std::numeric_limits<std::int32_t>::max()) ++choke->emptyRun;
  }
  if (++choke->ringWrite == choke->ringRows) choke->ringWrite = 0;
  if (++choke->centre == choke->ringRows) choke->centre = 0;
  return 0;
}

std::int32_t ApplyWhiteChoke(WhiteChoke* choke, PlaneRow* row) {
  if (!choke) return kChokeBadApply;
  if (!choke->on) return 0;
  if (!row || !RowFits(*choke, *row)) return kChokeRowDoesNotFit;
  // Before r + 1 pushes no row is at the centre; after 2r + 1 empty pushes
  // the whole neighbourhood is empty.
  if (choke->centre < 0 || choke->emptyRun >= choke->ringRows) return 0;

  const std::int32_t width = choke->lineWidth;
  const std::int32_t reachX = choke->radiusX;
  std::uint16_t* white = row->widePlane(4);
  const std::uint16_t* colour[4] = {row->widePlane(0), row->widePlane(1), row->widePlane(2), row->widePlane(3)};
  const bool withColor = choke->withColor;
  auto remove = [&](std::int32_t x) {
    if (!withColor || (colour[0][x] | colour[1][x] | colour[2][x] | colour[3][x]) != 0) white[x] = 0;
  };

  // Within radiusX of the line's ends the element reaches beyond the line.
  const std::int32_t end = std::max(width - reachX, std::min(reachX, width));
  for (std::int32_t x = 0; x < std::min(reachX, width); ++x) remove(x);
  for (std::int32_t x = end; x < width; ++x) remove(x);

  // The scan: at column x each element row with cells -a..a looks up the
  // nearest empty sample at or left of x + a. The rightmost one found, at z,
  // lies under the element of every column up to z + a, so all of those are
  // removed at once. When none is found the column is kept, and so is every
  // following column until some element row's right end reaches the next
  // empty sample of its ring row. Columns without white need no decision.
  const std::int32_t ringRows = choke->ringRows;
  struct ScanRow {
    const std::int32_t* left;
    const std::int32_t* right;
    std::int32_t reach;
  };
  ScanRow scan[2 * kMaxChokeRadius + 1];
  std::int32_t scanRows = 0;
  for (const std::int32_t i : choke->activeRows) {
    const std::int32_t ringRow = (choke->centre + i + ringRows) % ringRows;
    scan[scanRows++] = {EmptyLeftRow(*choke, ringRow), EmptyRightRow(*choke, ringRow),
                        choke->rowReach[static_cast<std::size_t>(i + choke->r)]};
  }

  std::int32_t x = reachX;
  while (x < end) {
    if (white[x] == 0) {
      ++x;
      continue;
    }
    std::int32_t removedTo = -1;
    std::int32_t nextTest = end;
    for (std::int32_t k = 0; k < scanRows; ++k) {
      const ScanRow& s = scan[k];
      const std::int32_t z = s.left[x + s.reach];
      if (z >= x - s.reach) removedTo = std::max(removedTo, z + s.reach);
      nextTest = std::min(nextTest, s.right[x + s.reach + 1] - s.reach);
    }
    if (removedTo >= x) {
      const std::int32_t stop = std::min(removedTo + 1, end);
      for (; x < stop; ++x) remove(x);
    } else {
      x = std::max(nextTest, x + 1);
    }
  }
  return 0;
}

}  // namespace engine
