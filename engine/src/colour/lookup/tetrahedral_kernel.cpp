// The fixed TetrahedralWeightTable, built at compile time from its rule.
#include "tetrahedral_kernel.h"

namespace engine {
namespace {

// Fractions run from 0 to 16 inclusive, so each axis needs 17 values; 16 stands for the far side
// of a cell, reached when a channel is 255.
constexpr int kEntries = 17 * 17 * 17;

// Corner number in the table's order from (dr, dg, db).
constexpr int CornerNumber(int dr, int dg, int db) { return dr * 4 + dg + db * 2; }

// The division truncates: 1 gives 2730 and 16 gives 43690, the largest weight, which fits 16 bits.
constexpr std::uint16_t StoredWeight(int sixteenths) {
  return static_cast<std::uint16_t>(sixteenths * 65536 / 24);
}

struct Tables {
  TetrahedralWeights weights[kEntries];
  TetrahedralStep steps[kEntries];
};

constexpr Tables BuildTables() {
  Tables t{};
  for (int fr = 0; fr <= 16; ++fr)
    for (int fg = 0; fg <= 16; ++fg)
      for (int fb = 0; fb <= 16; ++fb) {
        // Axes sorted by falling fraction; a stable order keeps ties fixed.
        int axis[3] = {0, 1, 2};
        const int f[3] = {fr, fg, fb};
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j + 1 < 3 - i; ++j)
            if (f[axis[j]] < f[axis[j + 1]]) {
              const int swap = axis[j];
              axis[j] = axis[j + 1];
              axis[j + 1] = swap;
            }
        // The differences always add up to 16. For fractions (5, 12, 3) the axis order is green,
        // red, blue and the shares are 4, 7, 2 and 3.
        const int sixteenths[4] = {16 - f[axis[0]], f[axis[0]] - f[axis[1]], f[axis[1]] - f[axis[2]], f[axis[2]]};
        const int n = (fr * 17 + fg) * 17 + fb;
        TetrahedralWeights& w = t.weights[n];
        TetrahedralStep& s = t.steps[n];
        int d[3] = {0, 0, 0};
        std::uint32_t divisor = 0;
        for (int corner = 0; corner < 4; ++corner) {
          // Each corner adds one axis to the previous one, walking from the near corner to the far
          // one. In the example the offsets are 0, 17, 306 and 307.
          if (corner > 0) d[axis[corner - 1]] = 1;
          const std::uint16_t stored = StoredWeight(sixteenths[corner]);
          w.weight[CornerNumber(d[0], d[1], d[2])] = stored;
          s.offset[corner] = static_cast<std::uint16_t>(d[0] * 289 + d[1] * 17 + d[2]);
          s.weight[corner] = stored;
          // Truncated weights fall slightly short of a full one: 10922 + 19114 + 5461 + 8192 is
          // 43689. Dividing by this actual sum returns a value unchanged when all four corners
          // hold it.
          divisor += stored;
        }
        w.divisor = divisor;
        s.divisor = divisor;
        // Rounded up on purpose: a reciprocal rounded down would make exact multiples of the
        // divisor come out one too low.
        s.reciprocal = ((std::uint64_t{1} << kReciprocalShift) + divisor - 1) / divisor;
      }
  return t;
}

constexpr Tables kTables = BuildTables();

}  // namespace

// The index must match the one in BuildTables, and fractions outside 0..16 are not checked.
const TetrahedralWeights& TetrahedralWeightEntry(int fR, int fG, int fB) {
  return kTables.weights[(fR * 17 + fG) * 17 + fB];
}

const TetrahedralStep& TetrahedralStepEntry(int fR, int fG, int fB) {
  return kTables.steps[(fR * 17 + fG) * 17 + fB];
}

const TetrahedralStep* TetrahedralSteps() { return kTables.steps; }

// Turns a run-time channel count into the matching template; a count outside 1 to 5 leaves `out`
// unwritten.
void GridLookupAny(const std::uint16_t* grid, int channels, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   std::uint16_t* out) {
  switch (channels) {
    case 1: GridLookup<1>(kTables.steps, grid, r, g, b, out); break;
    case 2: GridLookup<2>(kTables.steps, grid, r, g, b, out); break;
    case 3: GridLookup<3>(kTables.steps, grid, r, g, b, out); break;
    case 4: GridLookup<4>(kTables.steps, grid, r, g, b, out); break;
    case 5: GridLookup<5>(kTables.steps, grid, r, g, b, out); break;
    default: break;
  }
}

}  // namespace engine
