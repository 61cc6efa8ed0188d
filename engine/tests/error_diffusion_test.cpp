// Error diffusion: the line loops against a plain model of the rules, and the
// cases where the result is known without one.
#include "error_diffusion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

#include "diffusion_random.h"
#include "diffusion_tables.h"
#include "white_phase_counters.h"

namespace engine {
namespace {

// Runs the diffusion line by line and compares dots, error cells and seed positions with
// ModelPlane, which applies one of three decision rules to each pixel. Other tests use inputs
// whose dots are known beforehand, or check averages, threads and table contents. A diffuser keeps
// errors, direction and seed position from line to line, so lines must run in the same order on
// both sides. The random state and the phase counters live outside the diffuser, so a test that
// predicts results must set or read them before a line runs.
constexpr std::int32_t kFull = 65280;

// A plain, branchy model of one plane's diffusion, written from the rules.
class ModelPlane {
 public:
  // The cells hold two interleaved rows of errors, with spare cells at both ends so that the
  // neighbours of the first and last pixel exist. Width 37 gives 90 cells. They start from the
  // seed table, repeated every 256 cells, rather than from zero.
  explicit ModelPlane(int width) : width_(width), cells_(2 * static_cast<std::size_t>(width) + 16) {
    for (std::size_t j = 0; j < cells_.size(); ++j) cells_[j] = kSeedTable[j % 256] * 65536;
  }

  // Runs one line; `decide` gets (ink, v = error + contribution source,
  // threshold position) and returns the level; returns the levels by pixel.
  template <typename Decide>
  std::vector<int> line(const std::vector<std::uint16_t>& in, int position, Decide decide) {
    std::vector<int> levels(static_cast<std::size_t>(width_));
    for (int n = 0; n < width_; ++n) {
      const int x = forward_ ? n : width_ - 1 - n;
      // The cell of the pixel handled just before, in the direction of travel. For the first pixel
      // of a line this is a margin cell, which the model never writes and which therefore keeps
      // its starting seed.
      const int beforeCell = forward_ ? current_ + 2 * (x - 1) : current_ + 2 * (x + 1);
      // The mean of the error from the pixel before and the one from the pixel above. An error is
      // thus passed on in two halves, one along the line and one down to the next.
      const std::int32_t error = (cell(beforeCell) + cell(previous_ + 2 * x)) >> 1;
      std::int32_t v = 0;
      // The rule changes position and v through references: position moves on through the
      // thresholds, and v comes back as the error to store for this pixel.
      levels[static_cast<std::size_t>(x)] = decide(in[static_cast<std::size_t>(x)], error, position, v, *this);
      cells_[static_cast<std::size_t>(current_ + 2 * x)] = v;
    }
    // The row just written becomes the row above for the next line, whose own results overwrite
    // the older row. The direction flips along with it, so lines run alternately left to right and
    // right to left.
    std::swap(current_, previous_);
    forward_ = !forward_;
    return levels;
  }

  // Hands out seeds in table order and wraps from 255 to 0. The position carries over from line to
  // line, so it depends on how many pixels without ink the plane has had.
  std::int32_t nextSeed() {
    const std::int32_t seed = kSeedTable[seedPosition_] * 65536;
    seedPosition_ = (seedPosition_ + 1) % 256;
    return seed;
  }
  bool forward() const { return forward_; }
  std::int32_t cell(int j) const { return cells_[static_cast<std::size_t>(j)]; }
  const std::vector<std::int32_t>& cells() const { return cells_; }
  int seedPosition() const { return seedPosition_; }

 private:
  int width_;
  std::vector<std::int32_t> cells_;
  // Pixel x lies at offset + 2 * x, so the two rows take the even and the odd cells. Starting at 4
  // leaves room for x = -1 and x = -2.
  int current_ = 4, previous_ = 5;
  bool forward_ = true;
  int seedPosition_ = 0;
};

// Errors and thresholds are in units of 65536, where full ink is 255 (65280 * 256 = 0xFF0000). A
// dot subtracts that amount: ink 32640 with no error gives 127.5, passes threshold 2, prints and
// leaves -127.5 to the neighbours.
int OneBitRule(std::uint32_t ink, std::int32_t error, int& p, std::int32_t& v, ModelPlane& plane) {
  v = error + static_cast<std::int32_t>(ink) * 256;
  // Full ink prints whatever the error is and returns before the threshold position moves. The
  // other inks, zero included, use up one threshold.
  if (ink == kFull) {
    v -= 0xFF0000;
    return 1;
  }
  const int t = kThresholdTable[p];
  p = (p + 1) % 4096;
  if (ink == 0) {
    // Without ink the incoming error is dropped and replaced by a seed, so what is left over from
    // inked areas does not travel across blank paper.
    v = plane.nextSeed();
    return 0;
  }
  if (v >= t * 65536) {
    v -= 0xFF0000;
    return 1;
  }
  return 0;
}

// Each half of the ink range is stretched to a full range for the one-bit rule, which then chooses
// between two adjacent levels. Ink 48960 is 16320 above half, is diffused as 32640 and gives level
// 1 or 2.
int ThreeLevelRule(std::uint32_t ink, std::int32_t error, int& p, std::int32_t& v, ModelPlane& plane) {
  int level = 0;
  std::uint32_t d = ink;
  // Half ink itself stays in the lower range, where doubling makes it 65280, so it gives level 1
  // as full ink without using a threshold.
  if (ink > 32640) {
    level = 1;
    d = ink - 32640;
  }
  return level + OneBitRule(2 * d, error, p, v, plane);
}

int FiveLevelRule(std::uint32_t ink, std::int32_t error, int& p, std::int32_t& v, ModelPlane& plane) {
  v = error + static_cast<std::int32_t>(ink) * 256;
  if (ink == kFull) {
    v -= 0xFF0000;
    return 4;
  }
  // One position serves all four tables, so a pixel uses up a single threshold step, just as in
  // the one-bit rule.
  const int t[4] = {kLevelThresholdTables[0][p], kLevelThresholdTables[1][p], kLevelThresholdTables[2][p],
                    kLevelThresholdTables[3][p]};
  p = (p + 1) % 4096;
  if (ink == 0) {
    v = plane.nextSeed();
    return 0;
  }
  // The weights are quarters of full ink: 63.75, 127.5, 191.25 and 255 in units of 65536. Each
  // level takes away the ink it prints.
  const std::int32_t weight[5] = {0, 0x3FC000, 0x7F8000, 0xBF4000, 0xFF0000};
  // Searched from the top, so the highest level whose threshold is reached wins. With v at 100 and
  // thresholds 2, 66, 130 and 198 the level is 2, and 100 - 127.5 leaves an error of -27.5.
  for (int level = 4; level >= 1; --level)
    if (v >= t[level - 1] * 65536) {
      v -= weight[level];
      return level;
    }
  return 0;
}

// The generator of the rules, replayed from a known state.
struct ModelRandom {
  std::uint32_t state;
  // Scales a 15-bit draw to a start position from 0 to 4095. From state 1 the new state is
  // 2745024, the draw is 41, and 41 * 4095 / 32767 gives 5.
  int nextStart() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF) * 4095 / 32767;
  }
};

bool Bit(const std::uint8_t* plane, int x) { return (plane[x >> 3] >> (7 - (x & 7))) & 1; }

std::vector<std::uint16_t> RandomLine(std::mt19937& random, int width) {
  std::vector<std::uint16_t> line(static_cast<std::size_t>(width));
  for (auto& v : line) {
    const unsigned kind = random() % 6;
    v = kind == 0 ? 0 : kind == 1 ? kFull : static_cast<std::uint16_t>(random() % (kFull + 1));
  }
  // Runs of no ink and full ink, as a page has them, often long enough to
  // cover a whole output byte.
  const int run = static_cast<int>(random() % 21);
  const std::uint16_t runValue = random() % 2 ? 0 : kFull;
  // The width must be greater than 20, the longest run; otherwise the modulo could be by zero. The
  // start stays below width - run, so the run fits in the line.
  std::fill_n(line.begin() + static_cast<long>(random() % static_cast<unsigned>(width - run)), run, runValue);
  return line;
}

void SetPlane(PlaneRow& row, int plane, const std::vector<std::uint16_t>& values) {
  std::copy(values.begin(), values.end(), row.widePlane(plane));
}

TEST(ErrorDiffusionTest, LinesMatchThePlainModel) {
  // 37 pixels make four whole bytes and five dots more, so the partial byte is tested in both
  // directions.
  constexpr int kWidth = 37;
  std::mt19937 random(5);
  auto diffuser = CreateErrorDiffuser(kWidth, 5);
  ASSERT_TRUE(diffuser);
  auto input = CreatePlaneBuffer(1, kWidth, 5, true);
  auto output = CreatePlaneBuffer(1, (kWidth + 7) / 8, 8, false);
  std::vector<ModelPlane> model(5, ModelPlane(kWidth));
  ModelRandom modelRandom{12345};
  // Both generators start from the same state. The model then draws one start per plane in plane
  // order, so a diffuser that drew more often or in another order would stop matching.
  SetDiffusionRandomState(modelRandom.state);

  enum Kind { kPlanes, kHighlight, kMultiLevel };
  for (int line = 0; line < 24; ++line) {
    // The kinds change every line while the direction alternates, so each kind runs both ways and
    // also takes over errors left by another kind.
    const Kind kind = static_cast<Kind>(line % 3);
    std::vector<std::vector<std::uint16_t>> values;
    for (int p = 0; p < 5; ++p) {
      values.push_back(RandomLine(random, kWidth));
      SetPlane(input->row(0), p, values.back());
    }
    // Read before the line runs, since diffusing five-level white moves these counters on. The
    // direction of the white plane selects which set of three applies.
    const std::uint32_t phaseSteps[3] = {
        PhaseCounterSteps(model[4].forward() ? PhaseCounter::kForwardThree : PhaseCounter::kBackwardThree),
        PhaseCounterSteps(model[4].forward() ? PhaseCounter::kForwardTwo : PhaseCounter::kBackwardTwo),
        PhaseCounterSteps(model[4].forward() ? PhaseCounter::kForwardOne : PhaseCounter::kBackwardOne)};
    // Saved now because the model's line() flips the direction before the bit-planes are checked.
    const bool whiteForward = model[4].forward();
    if (kind == kPlanes) {
      DiffusePlanes(*diffuser, input->row(0), output->row(0), kWidth);
    } else {
      DiffuseColorPlanes(*diffuser, input->row(0), output->row(0), kWidth);
      if (kind == kHighlight)
        DiffuseWhiteHighlight(*diffuser, input->row(0), output->row(0), kWidth);
      else
        DiffuseWhiteMultiLevel(*diffuser, input->row(0), output->row(0), kWidth);
    }

    for (int p = 0; p < 5; ++p) {
      SCOPED_TRACE(testing::Message() << "line " << line << " plane " << p);
      const int start = modelRandom.nextStart();
      const auto& in = values[static_cast<std::size_t>(p)];
      const std::vector<int> levels =
          p < 4 || kind == kPlanes ? model[static_cast<std::size_t>(p)].line(in, start, OneBitRule)
          : kind == kHighlight     ? model[4].line(in, start, ThreeLevelRule)
                                   : model[4].line(in, start, FiveLevelRule);
      EXPECT_EQ(diffuser->states[static_cast<std::size_t>(p)].seedPosition,
                model[static_cast<std::size_t>(p)].seedPosition());
      const std::int32_t* cells = diffuser->states[static_cast<std::size_t>(p)].cells;
      // Cells must match exactly, margins included. A wrong error might not change a dot until
      // some lines later.
      EXPECT_TRUE(std::equal(model[static_cast<std::size_t>(p)].cells().begin(),
                             model[static_cast<std::size_t>(p)].cells().end(), cells));
      if (p < 4 || kind == kPlanes) {
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(Bit(output->row(0).bytePlane(p), x), levels[x] == 1) << x;
      } else if (kind == kHighlight) {
        for (int x = 0; x < kWidth; ++x) {
          // The first white plane has a dot from level 1 up, and the highlight plane adds the
          // second dot of level 2.
          ASSERT_EQ(Bit(output->row(0).bytePlane(4), x), levels[x] >= 1) << x;
          ASSERT_EQ(Bit(output->row(0).bytePlane(5), x), levels[x] == 2) << x;
        }
      } else {
        // Partial levels take consecutive bit-planes from their counter's
        // phase, in the order of travel.
        std::uint32_t phase[5] = {0, phaseSteps[2], phaseSteps[1], phaseSteps[0], 0};
        for (int n = 0; n < kWidth; ++n) {
          const int x = whiteForward ? n : kWidth - 1 - n;
          const int level = levels[static_cast<std::size_t>(x)];
          std::uint32_t planes = level == 4 ? 15u : 0u;
          if (level >= 1 && level <= 3) {
            // Level 2 at phase 3 sets bits 3 and 0, since the planes wrap around after the fourth.
            for (int k = 0; k < level; ++k) planes |= 1u << ((phase[level] + static_cast<std::uint32_t>(k)) % 4);
            // One step per pixel, not per dot. Levels 0 and 4 have no choice of planes and leave
            // the counters alone.
            ++phase[level];
          }
          for (int k = 0; k < 4; ++k) ASSERT_EQ(Bit(output->row(0).bytePlane(4 + k), x), (planes >> k) & 1) << x;
        }
      }
    }
  }
}

TEST(ErrorDiffusionTest, NoInkPrintsNothingAndLeavesSeeds) {
  constexpr int kWidth = 300;
  auto diffuser = CreateErrorDiffuser(kWidth, 4);
  auto input = CreatePlaneBuffer(1, kWidth, 4, true);
  auto output = CreatePlaneBuffer(1, 40, 4, false);
  // The line needs 38 of the 40 bytes. The fill shows both that those are cleared and that the
  // next one is left untouched.
  std::fill_n(output->row(0).bytePlane(0), 40, 0xAB);
  DiffusePlanes(*diffuser, input->row(0), output->row(0), kWidth);
  const DiffusionState& state = diffuser->states[0];
  for (int i = 0; i < (kWidth + 7) / 8; ++i) EXPECT_EQ(output->row(0).bytePlane(0)[i], 0) << i;
  EXPECT_EQ(output->row(0).bytePlane(0)[(kWidth + 7) / 8], 0xAB) << "only the line's bytes are written";
  // The line ran left to right from seed 0 in row 4.
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(state.cells[4 + 2 * x], kSeedTable[x % 256] * 65536) << x;
  // Each of the 300 pixels took a seed, so the position has wrapped once and stands at 44.
  EXPECT_EQ(state.seedPosition, kWidth % 256);
}

TEST(ErrorDiffusionTest, DirectionsAlternateAndResetStartsLeftToRight) {
  auto diffuser = CreateErrorDiffuser(16, 4);
  auto input = CreatePlaneBuffer(1, 16, 4, true);
  auto output = CreatePlaneBuffer(1, 2, 4, false);
  std::vector<bool> forward;
  for (int line = 0; line < 3; ++line) {
    // Taken before each line, as running the line flips it. An odd number of lines leaves the
    // direction at right to left, so the reset has something to undo.
    forward.push_back(diffuser->states[2].forwardNext);
    DiffusePlanes(*diffuser, input->row(0), output->row(0), 16);
  }
  EXPECT_EQ(forward, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(diffuser->states[2].forwardNext);
  ResetErrorDiffuser(*diffuser);
  EXPECT_TRUE(diffuser->states[2].forwardNext);
  EXPECT_EQ(diffuser->states[2].currentOffset, 4);
  EXPECT_EQ(diffuser->states[2].seedPosition, 0);
}

// Pixels of no ink never print and pixels of full ink always do, so the
// packed bytes are known in both directions.
TEST(ErrorDiffusionTest, ByteLayoutIsTheSameInBothDirections) {
  for (const int width : {1, 7, 8, 9, 13, 16, 21}) {
    SCOPED_TRACE(width);
    auto diffuser = CreateErrorDiffuser(static_cast<std::uint32_t>(width), 4);
    auto input = CreatePlaneBuffer(1, width, 4, true);
    auto output = CreatePlaneBuffer(1, 4, 4, false);
    std::vector<std::uint8_t> expected(4, 0);
    for (int x = 0; x < width; ++x)
      if (x % 3 == 0) {
        input->row(0).widePlane(1)[x] = kFull;
        // Width 13 has dots at 0, 3, 6, 9 and 12, which gives bytes 0x92 and 0x48. Bits past the
        // width are expected to be zero.
        expected[static_cast<std::size_t>(x >> 3)] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
      }
    for (int line = 0; line < 2; ++line) {
      // Filled with a mix of set and clear bits, so a line that only adds dots without clearing
      // old ones would fail. The second pass runs right to left.
      std::fill_n(output->row(0).bytePlane(1), 4, 0x5A);
      DiffusePlanes(*diffuser, input->row(0), output->row(0), width);
      for (int i = 0; i < (width + 7) / 8; ++i)
        EXPECT_EQ(output->row(0).bytePlane(1)[i], expected[static_cast<std::size_t>(i)]) << "line " << line;
    }
  }
}

TEST(ErrorDiffusionTest, HighlightLevelsAtHalfAndFullWhite) {
  struct Case {
    std::uint16_t white;
    std::uint8_t first, highlight;
  };
  // These three values never reach a threshold comparison: 0 is no ink, 32640 doubles to full ink
  // at level 1, and full white is full ink at level 2. The bytes are therefore exact on each line,
  // whatever the random starts are.
  for (const Case c : {Case{0, 0x00, 0x00}, Case{32640, 0xFF, 0x00}, Case{kFull, 0xFF, 0xFF}}) {
    SCOPED_TRACE(c.white);
    auto diffuser = CreateErrorDiffuser(64, 5);
    auto input = CreatePlaneBuffer(1, 64, 5, true);
    auto output = CreatePlaneBuffer(1, 8, 6, false);
    std::fill_n(input->row(0).widePlane(4), 64, c.white);
    for (int line = 0; line < 3; ++line) {
      DiffuseWhiteHighlight(*diffuser, input->row(0), output->row(0), 64);
      for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(output->row(0).bytePlane(4)[i], c.first);
        ASSERT_EQ(output->row(0).bytePlane(5)[i], c.highlight);
      }
    }
  }
}

TEST(ErrorDiffusionTest, FiveLevelWhiteSpreadsEvenlyOverTheBitPlanes) {
  constexpr int kWidth = 2000;
  for (const std::uint16_t white : {std::uint16_t{9000}, std::uint16_t{30000}, std::uint16_t{52000}}) {
    SCOPED_TRACE(white);
    auto diffuser = CreateErrorDiffuser(kWidth, 5);
    auto input = CreatePlaneBuffer(1, kWidth, 5, true);
    auto output = CreatePlaneBuffer(1, kWidth / 8, 8, false);
    std::fill_n(input->row(0).widePlane(4), kWidth, white);
    long dots[4] = {};
    constexpr int kLines = 20;
    for (int line = 0; line < kLines; ++line) {
      DiffuseWhiteMultiLevel(*diffuser, input->row(0), output->row(0), kWidth);
      for (int k = 0; k < 4; ++k)
        for (int x = 0; x < kWidth; ++x) dots[k] += Bit(output->row(0).bytePlane(4 + k), x);
    }
    // Each bit-plane carries a quarter of the white: together the four
    // planes print white / 65280 of all pixels, and each about a quarter.
    const double total = static_cast<double>(dots[0] + dots[1] + dots[2] + dots[3]);
    // There are 4 * 2000 * 20 = 160000 possible dots. White 9000 is 13.8 percent of full ink, so
    // about 22059 of them should print.
    EXPECT_NEAR(total / (4.0 * kWidth * kLines), white / 65280.0, 0.02);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(dots[k] / total, 0.25, 0.01) << "bit-plane " << k;
  }
}

TEST(ErrorDiffusionTest, PhaseCountersLoseNoStepAcrossThreads) {
  constexpr int kWidth = 512, kLines = 40, kThreads = 4;
  auto stepsOf = [] {
    std::vector<std::uint32_t> steps;
    for (int c = 0; c < 6; ++c) steps.push_back(PhaseCounterSteps(static_cast<PhaseCounter>(c)));
    return steps;
  };
  // Other tests may already have moved the counters, so only the differences are compared.
  // Unsigned subtraction stays right even if a counter wraps.
  const std::vector<std::uint32_t> before = stepsOf();
  // Each thread counts its own partial decisions by direction and dots.
  std::vector<std::vector<std::uint32_t>> counted(kThreads, std::vector<std::uint32_t>(6, 0));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &counted] {
      auto diffuser = CreateErrorDiffuser(kWidth, 5);
      auto input = CreatePlaneBuffer(1, kWidth, 5, true);
      auto output = CreatePlaneBuffer(1, kWidth / 8, 8, false);
      // The ramp rises from 0 to 64897, so a line passes through the whole range of five-level
      // decisions.
      for (int x = 0; x < kWidth; ++x) input->row(0).widePlane(4)[x] = static_cast<std::uint16_t>(x * 127 % kFull);
      for (int line = 0; line < kLines; ++line) {
        const bool forward = diffuser->states[4].forwardNext;
        DiffuseWhiteMultiLevel(*diffuser, input->row(0), output->row(0), kWidth);
        for (int x = 0; x < kWidth; ++x) {
          int dots = 0;
          for (int k = 0; k < 4; ++k) dots += Bit(output->row(0).bytePlane(4 + k), x);
          // The number of dots is the level, as each level prints that many. The index relies on
          // the counters' order: forward three, two, one, then backward three, two, one. Each
          // thread writes only to its own inner vector, so the tally needs no lock.
          if (dots >= 1 && dots <= 3) ++counted[static_cast<std::size_t>(t)][(forward ? 0 : 3) + (3 - dots)];
        }
      }
    });
  // All threads must be finished before the counters and tallies are read.
  for (auto& thread : threads) thread.join();
  const std::vector<std::uint32_t> after = stepsOf();
  for (int c = 0; c < 6; ++c) {
    std::uint32_t expected = 0;
    for (const auto& own : counted) expected += own[static_cast<std::size_t>(c)];
    EXPECT_EQ(after[static_cast<std::size_t>(c)] - before[static_cast<std::size_t>(c)], expected) << "counter " << c;
  }
}

// Calibration curves read from files can put values above full ink
// (65281..65535) into the planes. They print as full ink: diffused like
// 65280, not as a compared value whose surplus piles up in the error rows
// line after line until the 32-bit cells overflow.
TEST(ErrorDiffusionTest, ValuesAboveFullInkDiffuseAsFullInk) {
  constexpr int kWidth = 61;
  enum Kind { kPlanes, kHighlight, kMultiLevel };
  for (const Kind kind : {kPlanes, kHighlight, kMultiLevel}) {
    SCOPED_TRACE(kind);
    std::mt19937 random(17);
    auto over = CreateErrorDiffuser(kWidth, 5);
    auto clamped = CreateErrorDiffuser(kWidth, 5);
    auto overIn = CreatePlaneBuffer(1, kWidth, 5, true);
    auto clampedIn = CreatePlaneBuffer(1, kWidth, 5, true);
    auto overOut = CreatePlaneBuffer(1, (kWidth + 7) / 8, 8, false);
    auto clampedOut = CreatePlaneBuffer(1, (kWidth + 7) / 8, 8, false);
    auto run = [kind](ErrorDiffuser& diffuser, const PlaneRow& in, PlaneRow& out) {
      if (kind == kPlanes) return DiffusePlanes(diffuser, in, out, kWidth);
      DiffuseColorPlanes(diffuser, in, out, kWidth);
      if (kind == kHighlight)
        DiffuseWhiteHighlight(diffuser, in, out, kWidth);
      else
        DiffuseWhiteMultiLevel(diffuser, in, out, kWidth);
    };
    for (int line = 0; line < 12; ++line) {
      for (int p = 0; p < 5; ++p) {
        std::vector<std::uint16_t> values = RandomLine(random, kWidth);
        // The clamped input gets the line as drawn, before the loop below raises its full-ink
        // pixels to between 65281 and 65535.
        SetPlane(clampedIn->row(0), p, values);
        // Every full-ink pixel above full ink, some of them in whole bytes.
        for (auto& v : values)
          if (v == kFull) v = static_cast<std::uint16_t>(kFull + 1 + random() % 255);
        SetPlane(overIn->row(0), p, values);
      }
      // Both draw the same threshold starts, and the five-level lines the
      // same phases.
      const std::uint32_t state = DiffusionRandomState();
      std::uint32_t phases[6];
      for (int c = 0; c < 6; ++c) phases[c] = PhaseCounterSteps(static_cast<PhaseCounter>(c));
      run(*clamped, clampedIn->row(0), clampedOut->row(0));
      SetDiffusionRandomState(state);
      for (int c = 0; c < 6; ++c) {
        const auto counter = static_cast<PhaseCounter>(c);
        // Winds a counter back by adding a difference that wraps modulo 2^32: from 14 back to 10
        // adds 2^32 - 4.
        ReservePhases(counter, phases[c] - PhaseCounterSteps(counter));
      }
      run(*over, overIn->row(0), overOut->row(0));
      for (int p = 0; p < 8; ++p)
        for (int i = 0; i < (kWidth + 7) / 8; ++i)
          ASSERT_EQ(overOut->row(0).bytePlane(p)[i], clampedOut->row(0).bytePlane(p)[i])
              << "line " << line << " plane " << p << " byte " << i;
      for (int p = 0; p < 5; ++p) {
        const DiffusionState& a = over->states[static_cast<std::size_t>(p)];
        const DiffusionState& b = clamped->states[static_cast<std::size_t>(p)];
        // Equal dots alone could hide a surplus still building up in the cells, so the errors are
        // compared on each line as well.
        ASSERT_TRUE(std::equal(a.cells, a.cells + a.cellCount, b.cells)) << "line " << line << " plane " << p;
      }
    }
  }
}

TEST(ErrorDiffusionTest, ThreadsDrawFromTheirOwnGenerator) {
  // A fresh thread starts from state 1: its first draws are those of a
  // generator seeded with 1, whatever other threads drew.
  std::vector<std::int32_t> fresh;
  // Moves this thread's generator away from its starting state, so a state shared between threads
  // would change the new thread's draws.
  SetDiffusionRandomState(999);
  NextDiffusionRandom();
  std::thread([&fresh] {
    for (int i = 0; i < 3; ++i) fresh.push_back(NextDiffusionRandom());
  }).join();
  // The first draw follows from state 1: 214013 + 2531011 = 2745024, and its upper 16 bits are 41.
  EXPECT_EQ(fresh, (std::vector<std::int32_t>{41, 18467, 6334}));
}

TEST(ErrorDiffusionTest, TablesHoldTheirDistributions) {
  struct Case {
    const std::uint8_t* table;
    int fixedValue, fixedCount, low, high;
  };
  const Case cases[] = {
      {kThresholdTable, 2, 2869, 94, 222},
      {kLevelThresholdTables[0], 2, 1812, 0, 63},
      {kLevelThresholdTables[1], 66, 1791, 64, 127},
      {kLevelThresholdTables[2], 130, 1812, 128, 191},
      {kLevelThresholdTables[3], 198, 1838, 192, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixedValue);
    int fixed = 0;
    // Entries are either the fixed value or within the range. The four level tables cover 0-63,
    // 64-127, 128-191 and 192-255, so at any position their thresholds rise with the level, as the
    // search from the top needs.
    for (int i = 0; i < kThresholdTableSize; ++i) {
      if (c.table[i] == c.fixedValue)
        ++fixed;
      else
        ASSERT_TRUE(c.table[i] >= c.low && c.table[i] <= c.high) << i;
    }
    EXPECT_EQ(fixed, c.fixedCount);
  }
  // Counts and ranges would still hold if a table were shuffled, so single entries are checked
  // too.
  EXPECT_EQ(kThresholdTable[7], 221);
  EXPECT_EQ(kLevelThresholdTables[3][13], 220);
  int negative = 0, zero = 0, sum = 0;
  // Most seeds are negative and so is their sum. Ink next to a blank area therefore mostly starts
  // with an error that holds back its first dots.
  for (const std::int16_t seed : kSeedTable) {
    negative += seed < 0;
    zero += seed == 0;
    sum += seed;
  }
  EXPECT_EQ(negative, 204);
  EXPECT_EQ(zero, 6);
  EXPECT_EQ(sum, -3201);
}

}  // namespace
}  // namespace engine
