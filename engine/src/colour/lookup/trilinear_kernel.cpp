// Integer trilinear kernels of type-1 tables.
//
// Preconditions: `grid` holds 4913 entries of 3 values; every index below
// stays within 0..16 per axis (the upper corner of an axis is read only when
// its fraction is not 0).
#include "trilinear_kernel.h"

namespace engine {
namespace {

constexpr int kChannels = 3;

// Corner offsets (dr, dg, db) in the weight table's order.
constexpr int kCorner[8][3] = {{1, 1, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1},
                               {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};

constexpr int EntryIndex(int r, int g, int b) { return r * 289 + g * 17 + b; }

struct Axis {
  int index;     // lower grid index
  int fraction;  // position inside the cell
  int width;     // cell width
  bool onPoint;  // exactly on a grid point
};

Axis Axis8(int v) {
  const int i = v >> 4;
  return {i, v & 15, i == 15 ? 15 : 16, (v & 15) == 0 || v == 255};
}

Axis Axis16(int v) {
  if (v == 65535) return {16, 0, 3855, true};
  const int i = v / 4112;
  const int f = v % 4112;
  return {i, f, i == 15 ? 3855 : 4112, f == 0};
}

int PointIndex8(const Axis& a, int v) { return v == 255 ? 16 : a.index; }

// Sum over the corners with exact per-axis weights, divided by the product of
// the widths. Corners with a zero weight are not read.
template <typename T>
void ExactCell(const T* grid, const Axis a[3], std::uint32_t out[3]) {
  std::uint64_t sum[kChannels] = {};
  for (const auto& c : kCorner) {
    std::uint64_t weight = 1;
    for (int axis = 0; axis < 3; ++axis)
      weight *= static_cast<std::uint64_t>(c[axis] ? a[axis].fraction : a[axis].width - a[axis].fraction);
    if (weight == 0) continue;
    const T* e = grid + EntryIndex(a[0].index + c[0], a[1].index + c[1], a[2].index + c[2]) * kChannels;
    for (int ch = 0; ch < kChannels; ++ch) sum[ch] += weight * e[ch];
  }
  const std::uint64_t divisor = static_cast<std::uint64_t>(a[0].width) * a[1].width * a[2].width;
  for (int ch = 0; ch < kChannels; ++ch) out[ch] = static_cast<std::uint32_t>(sum[ch] / divisor);
}

// Grid point and grey cases shared by both kernels; false when neither holds.
template <typename T>
bool PointOrGrey(const T* grid, const Axis a[3], const int point[3], bool grey, std::uint32_t out[3]) {
  if (a[0].onPoint && a[1].onPoint && a[2].onPoint) {
    const T* e = grid + EntryIndex(point[0], point[1], point[2]) * kChannels;
    for (int ch = 0; ch < kChannels; ++ch) out[ch] = e[ch];
    return true;
  }
  if (grey) {
    const int i = a[0].index;
    const std::uint64_t lower = grid[EntryIndex(i, i, i) * kChannels];
    const std::uint64_t upper = grid[EntryIndex(i + 1, i + 1, i + 1) * kChannels];
    const auto value = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(a[0].width - a[0].fraction) * lower + a[0].fraction * upper) / a[0].width);
    out[0] = out[1] = out[2] = value;
    return true;
  }
  return false;
}

template <typename T>
void Lookup8(const T* grid, const TrilinearWeightTable* weights, const std::uint8_t rgb[3], std::uint32_t out[3]) {
  const Axis a[3] = {Axis8(rgb[0]), Axis8(rgb[1]), Axis8(rgb[2])};
  const int point[3] = {PointIndex8(a[0], rgb[0]), PointIndex8(a[1], rgb[1]), PointIndex8(a[2], rgb[2])};
  if (PointOrGrey(grid, a, point, rgb[0] == rgb[1] && rgb[1] == rgb[2], out)) return;
  if (weights == nullptr || a[0].index == 15 || a[1].index == 15 || a[2].index == 15) {
    ExactCell(grid, a, out);
    return;
  }
  const std::int32_t* w = weights->weight[(a[0].fraction * 16 + a[1].fraction) * 16 + a[2].fraction];
  std::uint32_t sum[kChannels] = {};
  for (int corner = 0; corner < 8; ++corner) {
    const auto& c = kCorner[corner];
    const T* e = grid + EntryIndex(a[0].index + c[0], a[1].index + c[1], a[2].index + c[2]) * kChannels;
    for (int ch = 0; ch < kChannels; ++ch) sum[ch] += static_cast<std::uint32_t>(w[corner]) * e[ch];
  }
  for (int ch = 0; ch < kChannels; ++ch) out[ch] = sum[ch] >> 12;
}

}  // namespace

std::unique_ptr<TrilinearWeightTable> MakeTrilinearWeightTable() {
  auto table = std::make_unique<TrilinearWeightTable>();
  for (int r = 0; r < 16; ++r)
    for (int g = 0; g < 16; ++g)
      for (int b = 0; b < 16; ++b) {
        std::int32_t* w = table->weight[(r * 16 + g) * 16 + b];
        for (int corner = 0; corner < 8; ++corner) {
          const auto& c = kCorner[corner];
          w[corner] = (c[0] ? r : 16 - r) * (c[1] ? g : 16 - g) * (c[2] ? b : 16 - b);
        }
      }
  return table;
}

void TrilinearLookup8(const std::uint8_t* grid, const TrilinearWeightTable* weights, const std::uint8_t rgb[3],
                      std::uint32_t out[3]) {
  Lookup8(grid, weights, rgb, out);
}

void TrilinearLookup8(const std::uint16_t* grid, const TrilinearWeightTable* weights, const std::uint8_t rgb[3],
                      std::uint32_t out[3]) {
  Lookup8(grid, weights, rgb, out);
}

void TrilinearLookup16(const std::uint16_t* grid, const std::uint16_t rgb[3], std::uint32_t out[3]) {
  const Axis a[3] = {Axis16(rgb[0]), Axis16(rgb[1]), Axis16(rgb[2])};
  const int point[3] = {a[0].index, a[1].index, a[2].index};
  if (PointOrGrey(grid, a, point, rgb[0] == rgb[1] && rgb[1] == rgb[2], out)) return;
  ExactCell(grid, a, out);
}

}  // namespace engine
