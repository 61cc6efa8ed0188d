// The halftoning front: method and layout by configuration, blank lines and
// the reset, codes.
#include "halftoner.h"

#include <gtest/gtest.h>

#include <vector>

#include "diffusion_random.h"
#include "engine_codes/halftone_codes.h"
#include "white_phase_counters.h"
#include "worker_pool.h"

namespace engine {
namespace {

constexpr int kWidth = 45;  // not a multiple of 8
// Comes to (45 + 7) / 8 = 6 bytes: five full ones, and a sixth that holds the last 5 pixels and 3
// unused bits.
constexpr int kBytes = (kWidth + 7) / 8;

// Highlight and multi-level pass through only when white is on, so a case that asks for them
// without white ends up with all three options off. Any nonzero argument counts as true.
WhiteHalftone WhiteOf(int white, int multiLevel, int highlight) {
  return WhiteHalftoneOf({.white = white != 0, .highlight = white && highlight, .multiLevelWhite = white && multiLevel});
}

// The error starts at 1, so the check also shows that a successful creation writes 0. It is an
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
std::unique_ptr<Halftoner> Make(int type, int white, int multiLevel, int highlight, int y = 0) {
  std::int32_t error = 1;
  auto halftoner = CreateHalftoner({HalftoneMethodOf(type), y, kWidth, WhiteOf(white, multiLevel, highlight)}, &error);
  EXPECT_EQ(error, 0);
  return halftoner;
}

// Copies the plane, so that results can be compared by content and kept after the row is written
// again. The plane must hold at least kBytes bytes.
std::vector<std::uint8_t> Bytes(const PlaneRow& row, int plane) {
  return {row.bytePlane(plane), row.bytePlane(plane) + kBytes};
}

TEST(HalftonerTest, CreationCodes) {
  struct Case {
    int type, yResolution, white, width;
    std::int32_t code;
  };
  // Type 0 with white has a code of its own; type 2, a negative width and Y resolution 3 for type
  // 0 share the other. The last two cases must succeed: type 1 takes a Y resolution of 7, although
  // type 0 already fails at 3.
  for (const Case c : {Case{0, 0, 1, kWidth, kHalftoneDitherWithWhite}, Case{2, 0, 0, kWidth, kHalftoneCannotBuild},
                       Case{0, 3, 0, kWidth, kHalftoneCannotBuild}, Case{1, 0, 1, -5, kHalftoneCannotBuild},
                       Case{0, 1, 0, kWidth, 0}, Case{1, 7, 1, kWidth, 0}}) {
    std::int32_t error = 1;
    auto halftoner =
        CreateHalftoner({HalftoneMethodOf(c.type), c.yResolution, c.width, WhiteOf(c.white, 0, 0)}, &error);
    EXPECT_EQ(error, c.code) << c.type << " " << c.yResolution << " " << c.white;
    // Code and pointer must agree: an object comes back exactly when the code is 0.
    EXPECT_EQ(halftoner != nullptr, c.code == 0);
  }
  EXPECT_EQ(ResetHalftoner(nullptr), kHalftoneBadReset);
}

// Full white fills exactly the bit-planes of the white layout; the last
// byte's unused bits stay 0 in every plane.
TEST(HalftonerTest, OutputPlanesByConfiguration) {
  struct Case {
    int type, white, multiLevel, highlight;
    int outputPlanes;
  };
  // Four colour planes, one more for white, six with highlight and eight with multi-level white.
  // The fifth case asks for both extras without white and must fall back to four.
  for (const Case c : {Case{1, 0, 0, 0, 4}, Case{1, 1, 0, 0, 5}, Case{1, 1, 0, 1, 6}, Case{1, 1, 1, 0, 8},
                       Case{1, 0, 1, 1, 4}, Case{0, 0, 0, 0, 4}}) {
    SCOPED_TRACE(testing::Message() << "white " << c.white << " multi " << c.multiLevel << " highlight "
                                    << c.highlight << " type " << c.type);
    auto halftoner = Make(c.type, c.white, c.multiLevel, c.highlight);
    // Highlight and multi-level white add output planes but no input plane, so every white layout
    // reads five.
    const int inputPlanes = c.white ? 5 : 4;
    auto input = CreatePlaneBuffer(1, kWidth, inputPlanes, true);
    for (int p = 0; p < inputPlanes; ++p) std::fill_n(input->row(0).widePlane(p), kWidth, 65280);
    // Eight planes whatever the layout, so that the planes beyond it can be checked as well.
    auto output = CreatePlaneBuffer(1, kBytes, 8, false);
    // Marked blank beforehand, so the check below shows that an inked line clears the mark.
    output->row(0).setBlank(true);
    ASSERT_EQ(HalftoneRow(halftoner.get(), &input->row(0), &output->row(0), 0), 0);
    EXPECT_FALSE(output->row(0).blank());
    std::vector<std::uint8_t> full(kBytes, 0xFF);
    // 45 = 5 * 8 + 5, so the last byte carries five pixels in its high bits: 11111000.
    full.back() = 0xF8;
    for (int p = 0; p < 8; ++p)
      EXPECT_EQ(Bytes(output->row(0), p), p < c.outputPlanes ? full : std::vector<std::uint8_t>(kBytes, 0)) << p;
  }
}

// Each call moves on the halftoner's diffusion and the thread's random generator, so the order of
// calls matters to the result. Five output planes are enough for colour with plain white, not for
// the highlight or multi-level layouts.
std::vector<std::vector<std::uint8_t>> HalftoneOne(Halftoner& halftoner, const PlaneRow& input) {
  auto output = CreatePlaneBuffer(1, kBytes, 5, false);
  EXPECT_EQ(HalftoneRow(&halftoner, &input, &output->row(0), 0), 0);
  std::vector<std::vector<std::uint8_t>> planes;
  for (int p = 0; p < 5; ++p) planes.push_back(Bytes(output->row(0), p));
  return planes;
}

// After inked lines, a blank line marks the output blank and resets the
// diffusion: the next inked line comes out as from a fresh halftoner.
TEST(HalftonerTest, BlankLineResetsTheDiffusionOnce) {
  auto input = CreatePlaneBuffer(2, kWidth, 5, true);
  PlaneRow& inked = input->row(0);
  PlaneRow& blank = input->row(1);
  // Gives every plane its own uneven values within 0..65280. For p = 4 and x = 44 the sum is 28004
  // + 61996 = 90000, which becomes 24719.
  for (int p = 0; p < 5; ++p)
    for (int x = 0; x < kWidth; ++x) inked.widePlane(p)[x] = static_cast<std::uint16_t>((x * 1409 + p * 7001) % 65281);
  blank.setBlank(true);

  auto used = Make(1, 1, 0, 0);
  // Two inked lines leave diffusion state behind, so a reset that did not happen would show in the
  // comparison at the end.
  HalftoneOne(*used, inked);
  HalftoneOne(*used, inked);
  EXPECT_FALSE(used->resetDone);
  auto output = CreatePlaneBuffer(1, kBytes, 5, false);
  std::fill_n(output->row(0).bytePlane(0), kBytes, 0x77);
  // Repeated blank lines must keep both the blank mark and the reset flag set, not only the first
  // one.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(HalftoneRow(used.get(), &blank, &output->row(0), 0), 0);
    EXPECT_TRUE(output->row(0).blank());
    EXPECT_TRUE(used->resetDone);
  }
  EXPECT_EQ(output->row(0).bytePlane(0)[0], 0x77) << "a blank line writes nothing";

  auto fresh = Make(1, 1, 0, 0);
  // Both halftoners have to draw the same random numbers. The state is saved before the first run
  // and put back before the second, which would otherwise go on from where the first stopped.
  const std::uint32_t state = DiffusionRandomState();
  const auto afterReset = HalftoneOne(*used, inked);
  SetDiffusionRandomState(state);
  EXPECT_EQ(afterReset, HalftoneOne(*fresh, inked));
}

TEST(HalftonerTest, RowsThatDoNotFit) {
  // This layout takes five wide input planes and gives six output planes. Each refused row below
  // differs from a fitting one in a single respect.
  auto halftoner = Make(1, 1, 0, 1);
  auto input = CreatePlaneBuffer(1, kWidth, 5, true);
  auto output = CreatePlaneBuffer(1, kBytes, 6, false);
  auto bytesIn = CreatePlaneBuffer(1, kWidth, 5, false);
  auto tooWide = CreatePlaneBuffer(1, kWidth + 1, 5, true);
  auto fourPlanes = CreatePlaneBuffer(1, kWidth, 4, true);
  auto fivePlanesOut = CreatePlaneBuffer(1, kBytes, 5, false);
  auto shortOut = CreatePlaneBuffer(1, kBytes - 1, 6, false);
  // A missing halftoner counts as nothing to do and gives 0, unlike a missing row.
  EXPECT_EQ(HalftoneRow(nullptr, &input->row(0), &output->row(0), 0), 0);
  EXPECT_EQ(HalftoneRow(halftoner.get(), nullptr, &output->row(0), 0), kHalftoneNoWideInput);
  EXPECT_EQ(HalftoneRow(halftoner.get(), &bytesIn->row(0), &output->row(0), 0), kHalftoneNoWideInput);
  EXPECT_EQ(HalftoneRow(halftoner.get(), &input->row(0), nullptr, 0), kHalftoneRowsDoNotFit);
  EXPECT_EQ(HalftoneRow(halftoner.get(), &tooWide->row(0), &output->row(0), 0), kHalftoneRowsDoNotFit);
  EXPECT_EQ(HalftoneRow(halftoner.get(), &fourPlanes->row(0), &output->row(0), 0), kHalftoneRowsDoNotFit);
  EXPECT_EQ(HalftoneRow(halftoner.get(), &input->row(0), &fivePlanesOut->row(0), 0), kHalftoneRowsDoNotFit);
  EXPECT_EQ(HalftoneRow(halftoner.get(), &input->row(0), &shortOut->row(0), 0), kHalftoneRowsDoNotFit);
  // The fitting pair still works after all the refusals, so those came from the altered rows and
  // left the halftoner usable.
  EXPECT_EQ(HalftoneRow(halftoner.get(), &input->row(0), &output->row(0), 0), 0);
}

TEST(HalftonerTest, DitherUsesTheRowIndexAndIgnoresBlankLines) {
  auto halftoner = Make(0, 0, 0, 0, 0);
  auto input = CreatePlaneBuffer(2, kWidth, 4, true);
  // A middle tone lets the dither pattern show; with no ink or full ink, rows 3 and 4 could not be
  // told apart.
  for (int p = 0; p < 4; ++p) std::fill_n(input->row(0).widePlane(p), kWidth, 30000);
  input->row(1).setBlank(true);
  auto a = CreatePlaneBuffer(1, kBytes, 4, false);
  auto b = CreatePlaneBuffer(1, kBytes, 4, false);
  ASSERT_EQ(HalftoneRow(halftoner.get(), &input->row(0), &a->row(0), 3), 0);
  ASSERT_EQ(HalftoneRow(halftoner.get(), &input->row(1), &b->row(0), 4), 0);
  EXPECT_TRUE(b->row(0).blank());
  ASSERT_EQ(HalftoneRow(halftoner.get(), &input->row(0), &b->row(0), 3 + 16), 0);
  EXPECT_EQ(Bytes(a->row(0), 1), Bytes(b->row(0), 1)) << "Y repeats every 16 rows";
  // Row 4 must differ from row 3. With the match at row 19 = 3 + 16, this shows that the index
  // passed in picks the pattern, not the number of calls made.
  ASSERT_EQ(HalftoneRow(halftoner.get(), &input->row(0), &b->row(0), 4), 0);
  EXPECT_NE(Bytes(a->row(0), 1), Bytes(b->row(0), 1));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Lines prepared on this thread and their chains run side by side on a pool
// against HalftoneRow line by line (the reference): random lines with runs
// of blank lines in every white layout, on lines narrower than the
// halftoner too; the same bytes, generator state, phase steps and reset flag.
// Lines taken back last to first leave the generator and the phase
// counters where they stood before them.
TEST(HalftonerTest, PreparedLinesSideBySideMatchRowByRow) {
  struct Layout {
    int white, multiLevel, highlight;
  };
  const Layout layouts[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}};
  constexpr int kLines = 23;
  WorkerPool pool(3);
  std::uint32_t random = 12345;
  // The seed is fixed and unsigned arithmetic wraps, so every run sees the same lines.
  auto next = [&random] { return random = random * 1103515245u + 12345u; };
  auto steps = [] {
    std::array<std::uint32_t, 6> now{};
    for (int c = 0; c < 6; ++c) now[static_cast<std::size_t>(c)] = PhaseCounterSteps(static_cast<PhaseCounter>(c));
    return now;
  };
  for (const Layout& layout : layouts) {
    auto input = CreatePlaneBuffer(kLines, kWidth, 5, true);
    for (int j = 0; j < kLines; ++j) {
      PlaneRow& row = input->row(j);
      // Covers a blank first line, a run of three and a single one. Their planes get random values
      // too, so a blank line that was halftoned by mistake would not pass as empty.
      row.setBlank(j == 0 || j == 7 || j == 8 || j == 9 || j == 15);
      for (int p = 0; p < 5; ++p)
        for (int x = 0; x < kWidth; ++x) {
          // Drops the low 8 bits, which repeat soonest in a generator of this kind.
          const std::uint32_t r = next() >> 8;
          // Edges: no ink, full ink, above full ink, and anything between.
          const std::uint16_t edges[4] = {0, 65280, 65535, static_cast<std::uint16_t>(r % 65281)};
          // About one value in four is an edge. For r = 0x450000, r >> 20 is 4, so an edge is
          // taken, and 0x45 = 69 gives 69 % 3 = 0: no ink.
          row.widePlane(p)[x] = edges[(r >> 20) % 4 == 0 ? (r >> 16) % 3 : 3];
        }
    }
    auto reference = Make(1, layout.white, layout.multiLevel, layout.highlight);
    auto sideBySide = Make(1, layout.white, layout.multiLevel, layout.highlight);
    const int planes = OutputPlaneCount(reference->options.white);
    auto expected = CreatePlaneBuffer(kLines, kBytes, planes, false);
    auto actual = CreatePlaneBuffer(kLines, kBytes, planes, false);

    // The five-level white steps process-wide counters: both runs start at
    // the same phases.
    const auto phases = steps();
    const std::uint32_t state = DiffusionRandomState();
    for (int j = 0; j < kLines; ++j) ASSERT_EQ(HalftoneRow(reference.get(), &input->row(j), &expected->row(j), j), 0);
    const std::uint32_t stateAfter = DiffusionRandomState();
    const auto phasesAfter = steps();
    for (int c = 0; c < 6; ++c) {
      // Moves the counter forward to the same phase modulo 4, not back to the same count. From a
      // start of 5 and a present 10, (5 - 10) & 3 = 3 leads to 13, and both 5 and 13 are phase 1.
      const auto counter = static_cast<PhaseCounter>(c);
      (void)ReservePhases(counter, (phases[static_cast<std::size_t>(c)] - PhaseCounterSteps(counter)) & 3u);
    }
    SetDiffusionRandomState(state);
    // The counts may now differ from those the reference began with, so the runs are compared by
    // steps taken, not by totals.
    const auto phasesBefore = steps();

    std::vector<PreparedLine> lines(kLines);
    // Preparation goes in line order on this thread, because the generator is kept per thread and
    // its draws must come in the reference's order.
    for (int j = 0; j < kLines; ++j)
      ASSERT_EQ(PrepareLine(sideBySide.get(), input->row(j), input->row(j).blank(), actual->row(j), j,
                            &lines[static_cast<std::size_t>(j)]),
                0);
    // All random draws are over before any chain runs, so the pool's timing cannot change them.
    EXPECT_EQ(DiffusionRandomState(), stateAfter);
    const std::int32_t chains = HalftoneChains(sideBySide.get());
    EXPECT_EQ(chains, layout.white ? 5 : 4);
    // Within a chain the lines go in ascending order, since diffusion carries error from one line
    // to the next. Different chains may be at different lines.
    RunTasks(&pool, chains, [&](std::int32_t chain, std::int32_t) {
      for (int j = 0; j < kLines; ++j)
        EXPECT_EQ(HalftoneChain(sideBySide.get(), chain, input->row(j), actual->row(j), lines[static_cast<std::size_t>(j)]),
                  0);
    });
    for (int c = 0; c < 6; ++c)
      EXPECT_EQ(steps()[static_cast<std::size_t>(c)] - phasesBefore[static_cast<std::size_t>(c)],
                phasesAfter[static_cast<std::size_t>(c)] - phases[static_cast<std::size_t>(c)])
          << "counter " << c;
    EXPECT_EQ(sideBySide->resetDone, reference->resetDone);
    for (int j = 0; j < kLines; ++j) {
      // A blank line writes no bytes, so there is nothing to compare.
      if (expected->row(j).blank()) continue;
      for (int p = 0; p < planes; ++p) EXPECT_EQ(Bytes(actual->row(j), p), Bytes(expected->row(j), p)) << j << " " << p;
    }

    // Lines 11 .. taken back: the generator and the counters as after
    // halftoning lines 0 .. 10 alone, row by row from the same start.
    for (int j = kLines - 1; j >= 11; --j) TakeBackLine(lines[static_cast<std::size_t>(j)]);
    const std::uint32_t stateTakenBack = DiffusionRandomState();
    const auto phasesTakenBack = steps();
    PhaseSteps back{};
    for (std::size_t c = 0; c < back.size(); ++c) back[c] = phasesTakenBack[c] - phasesBefore[c];
    ReturnPhases(back);
    SetDiffusionRandomState(state);
    // A new halftoner, because the other two already carry the diffusion of all 23 lines.
    auto eleven = Make(1, layout.white, layout.multiLevel, layout.highlight);
    for (int j = 0; j < 11; ++j) ASSERT_EQ(HalftoneRow(eleven.get(), &input->row(j), &expected->row(j), j), 0);
    EXPECT_EQ(stateTakenBack, DiffusionRandomState());
    EXPECT_EQ(phasesTakenBack, steps());
  }

  // A line that does not fit fails its preparation and draws nothing.
  auto halftoner = Make(1, 1, 0, 0);
  auto fourPlanes = CreatePlaneBuffer(1, kWidth, 4, true);
  auto narrow = CreatePlaneBuffer(1, kWidth, 5, false);
  auto output = CreatePlaneBuffer(1, kBytes, 5, false);
  const std::uint32_t state = DiffusionRandomState();
  PreparedLine line;
  EXPECT_EQ(PrepareLine(halftoner.get(), fourPlanes->row(0), false, output->row(0), 0, &line), kHalftoneRowsDoNotFit);
  // The failure is kept in the prepared line as well as returned.
  EXPECT_EQ(line.code, kHalftoneRowsDoNotFit);
  EXPECT_EQ(PrepareLine(halftoner.get(), narrow->row(0), false, output->row(0), 0, &line), kHalftoneNoWideInput);
  EXPECT_EQ(DiffusionRandomState(), state);
}

}  // namespace
}  // namespace engine
