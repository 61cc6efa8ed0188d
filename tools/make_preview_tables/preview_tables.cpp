// Builds the preview's colour tables and red tone curve (preview_tables.h).
#include "preview_tables.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <span>

#include "printed_dots.h"
#include "viewer/preview_curves.h"

namespace previewtables {
namespace {

using viewer::kTableSteps;
using viewer::kTableTop;

// Inverts the print model by running all 16,777,216 RGB colours through PrintedDots and averaging,
// at each node of a cyan, magenta, yellow grid, the colours that land there. BuildPreviewTables
// gathers the sums for the standard and the matching table in one pass, then Finish turns each
// into bytes, filling unreached nodes from their neighbours. The red tone curve is computed
// separately from fixed points.
constexpr int kNodes = kTableSteps * kTableSteps * kTableSteps;

// Yellow varies fastest. Indices are not checked, so each must lie in 0..kTableTop.
int Node(int c, int m, int y) { return (c * kTableSteps + m) * kTableSteps + y; }

// A count of 0 marks a node that no colour reached. The sums stay exact in a double: even all
// 16,777,216 colours at 255 add up to about 4.3e9.
struct Sum {
  double rgb[3] = {0, 0, 0};
  long count = 0;
  void Add(const double (&v)[3], long n = 1) {
    for (int i = 0; i < 3; ++i) rgb[i] += v[i] * static_cast<double>(n);
    count += n;
  }
};

// Entries fixed by the viewer, whatever the model says.
struct FixedEntry {
  int c, m, y;
  std::uint8_t r, g, b;
};
constexpr FixedEntry kStandardFixed[] = {
    {0, 0, 0, 255, 255, 255}, {32, 32, 32, 0, 0, 0},   {32, 0, 0, 75, 210, 255},
    {0, 32, 0, 250, 15, 255}, {0, 0, 32, 255, 255, 42}, {31, 31, 31, 2, 2, 2},
};
constexpr FixedEntry kMatchingFixed[] = {
    {0, 0, 0, 255, 255, 255}, {32, 32, 32, 0, 0, 0}, {32, 0, 0, 0, 96, 255},
    {0, 32, 0, 255, 0, 53},   {0, 0, 32, 253, 255, 0},
};

// Means of the reached nodes; the others, in rings around the reached ones,
// the mean of their neighbours of the ring before.
std::vector<std::uint8_t> Finish(const std::vector<Sum>& sums, std::span<const FixedEntry> fixed) {
  std::vector<double> colour(3 * kNodes, 0.0);
  std::vector<int> ring(kNodes, -1);
  std::deque<int> queue;
  for (int n = 0; n < kNodes; ++n) {
    // Skipping keeps the division below from meeting a zero count and leaves ring at -1, the mark
    // of a node still to fill.
    if (sums[static_cast<std::size_t>(n)].count == 0) continue;
    for (int i = 0; i < 3; ++i)
      colour[static_cast<std::size_t>(3 * n + i)] =
          sums[static_cast<std::size_t>(n)].rgb[i] / static_cast<double>(sums[static_cast<std::size_t>(n)].count);
    ring[static_cast<std::size_t>(n)] = 0;
    queue.push_back(n);
  }
  constexpr int kSteps[3] = {kTableSteps * kTableSteps, kTableSteps, 1};
  auto neighbours = [&](int n, auto visit) {
    // The position on each axis is recovered so that steps stop at the grid's faces; without the
    // tests, n + 1 at the top yellow index would land in the next magenta row.
    const int axis[3] = {n / kSteps[0], n / kSteps[1] % kTableSteps, n % kTableSteps};
    for (int a = 0; a < 3; ++a) {
      if (axis[a] > 0) visit(n - kSteps[a]);
      if (axis[a] < kTableTop) visit(n + kSteps[a]);
    }
  };
  while (!queue.empty()) {
    const int n = queue.front();
    queue.pop_front();
    neighbours(n, [&](int next) {
      // The first visit settles a node, so it is coloured and queued once.
      if (ring[static_cast<std::size_t>(next)] >= 0) return;
      const int r = ring[static_cast<std::size_t>(n)] + 1;
      ring[static_cast<std::size_t>(next)] = r;
      Sum s;
      neighbours(next, [&](int known) {
        // Nodes of the same ring are left out even when already coloured, so the result does not
        // depend on visiting order. The node n is itself in ring r - 1, so the count is at least
        // 1. Two such neighbours at 100 and 200 give 150.
        if (ring[static_cast<std::size_t>(known)] != r - 1) return;
        const double v[3] = {colour[static_cast<std::size_t>(3 * known)], colour[static_cast<std::size_t>(3 * known + 1)],
                             colour[static_cast<std::size_t>(3 * known + 2)]};
        s.Add(v);
      });
      for (int i = 0; i < 3; ++i)
        colour[static_cast<std::size_t>(3 * next + i)] = s.rgb[i] / static_cast<double>(s.count);
      queue.push_back(next);
    });
  }
  // Bytes are copied index for index, so Node must number the nodes in the order TableOffset uses.
  std::vector<std::uint8_t> table(viewer::kColorTableBytes);
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[i], 0.0, 255.0)));
  // Written last, so these entries override the averages.
  for (const FixedEntry& e : fixed) {
    const std::size_t at = viewer::TableOffset(e.c, e.m, e.y);
    table[at] = e.r;
    table[at + 1] = e.g;
    table[at + 2] = e.b;
  }
  return table;
}

// A monotone cubic (Fritsch-Carlson) through the viewer's fixed points of
// the red tone curve: smooth, non-decreasing, through every point.
std::array<std::uint8_t, 256> RedToneCurve() {
  constexpr double x[] = {0, 16, 32, 64, 96, 128, 160, 192, 224, 240, 254, 255};
  constexpr double y[] = {0, 11, 23, 46, 72, 100, 133, 171, 213, 234, 254, 255};
  constexpr int n = sizeof x / sizeof x[0];
  double slope[n - 1], tangent[n];
  for (int i = 0; i + 1 < n; ++i) slope[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  tangent[0] = slope[0];
  tangent[n - 1] = slope[n - 2];
  // Slopes of opposite sign, or a zero slope, give a flat tangent, which also keeps zero out of
  // the divisions. At x = 16 the slopes 0.6875 and 0.75 give about 0.717.
  for (int i = 1; i + 1 < n; ++i)
    tangent[i] = slope[i - 1] * slope[i] <= 0 ? 0.0 : 3 * (slope[i - 1] + slope[i]) /
                                                          ((slope[i - 1] + 2 * slope[i]) / slope[i - 1] +
                                                           (2 * slope[i - 1] + slope[i]) / slope[i]);
  std::array<std::uint8_t, 256> curve{};
  // Only moves forward, since v rises; the bound segment + 2 < n keeps segment + 1 on the last
  // point.
  int segment = 0;
  for (int v = 0; v < 256; ++v) {
    while (segment + 2 < n && v > x[segment + 1]) ++segment;
    // A v on a point belongs to the segment ending there: v = 16 has t = 1, where only h01 is
    // non-zero, and gives exactly 11.
    const double h = x[segment + 1] - x[segment], t = (v - x[segment]) / h;
    const double h00 = (1 + 2 * t) * (1 - t) * (1 - t), h10 = t * (1 - t) * (1 - t);
    const double h01 = t * t * (3 - 2 * t), h11 = t * t * (t - 1);
    // Tangents are per input unit, so h scales them to the segment's length.
    const double value = h00 * y[segment] + h10 * h * tangent[segment] + h01 * y[segment + 1] +
                         h11 * h * tangent[segment + 1];
    curve[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
  }
  return curve;
}

}  // namespace

PreviewTables BuildPreviewTables() {
  std::vector<Sum> standard(kNodes), matching(kNodes);
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; ++g)
      for (int b = 0; b < 256; ++b) {
        const Dots d = PrintedDots(r, g, b);
        const double rgb[3] = {static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)};
        const int k = viewer::FoldedBlack(d.k);
        standard[static_cast<std::size_t>(Node(viewer::StandardIndex(d.c, k, viewer::kCyanMagentaCurve),
                                               viewer::StandardIndex(d.m, k, viewer::kCyanMagentaCurve),
                                               viewer::StandardIndex(d.y, k, viewer::kYellowCurve)))]
            .Add(rgb);
        // Takes the unfolded d.k, unlike the standard index, which uses k.
        auto matchingIndex = [&](int dots) { return viewer::MatchingIndex(viewer::MatchingAmount(dots, d.k)); };
        matching[static_cast<std::size_t>(Node(matchingIndex(d.c), matchingIndex(d.m), matchingIndex(d.y)))].Add(rgb);
      }
  PreviewTables tables;
  tables.standard = Finish(standard, kStandardFixed);
  tables.matching = Finish(matching, kMatchingFixed);
  tables.redTone = RedToneCurve();
  return tables;
}

}  // namespace previewtables
