// The error diffuser: per-plane states, their seeding, and the line steps
// that run the planes in order with their random threshold starts.
#include "error_diffusion.h"

#include <new>

#include "diffusion_group.h"
#include "diffusion_line.h"
#include "diffusion_lone.h"
#include "diffusion_random.h"
#include "diffusion_tables.h"

namespace engine {
namespace {

// Fills every logical cell, the flanking ones included, so the cells' place and stride must be set
// before. The offsets go through CellIndex because they depend on the layout: 4 and 5 for a lone
// plane, 16 and 20 for a grouped one with stride 8.
void SeedState(DiffusionState& state) {
  for (std::int32_t j = 0; j < state.cellCount; ++j)
    state.cells[CellIndex(state, j)] = kSeedTable[j % kSeedTableSize] * 65536;
  state.currentOffset = CellIndex(state, 4);
  state.previousOffset = CellIndex(state, 5);
  state.forwardNext = true;
  state.seedPosition = 0;
}

// Planes 0..planes-1, their starts drawn in plane order: the colour planes
// as a group when the diffuser has one.
void DiffuseOneBitPlanes(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t planes,
                         std::int32_t width) {
  // The group's four starts are all drawn before any plane runs, in the same order as the lone
  // loop draws them, so a given generator state yields the same starts in either layout. A fifth
  // plane continues with the next draw.
  std::int32_t p = 0;
  if (diffuser.grouped && planes >= kDiffusionGroupPlanes) {
    std::array<std::int32_t, kDiffusionGroupPlanes> starts{};
    for (std::int32_t& start : starts) start = NextThresholdStart();
    DiffuseColorGroup(diffuser, input, output, width, starts);
    p = kDiffusionGroupPlanes;
  }
  for (; p < planes; ++p) DiffuseOneBitPlane(diffuser, p, input, output, width, NextThresholdStart());
}

// Where a plane's cells lie in the diffuser's block, grouped or on their own.
void PlaceCells(ErrorDiffuser& diffuser, std::size_t plane) {
  // Sets only the pointer and the stride. The values in the store do not move, so the caller must
  // seed or rewrite the cells and set both offsets afterwards.
  DiffusionState& state = diffuser.states[plane];
  const auto cellCount = static_cast<std::size_t>(state.cellCount);
  if (diffuser.grouped && plane < kDiffusionGroupPlanes) {
    // A group's block holds its planes' cells side by side: cellCount
    // values per plane, as a lone plane's block does.
    state.cells = diffuser.cellStore.data() + plane;
    // Plane p owns index p + 8 (j / 2) + 4 (j mod 2). At width 100 cellCount is 216, and the last
    // cell of plane 3 is 3 + 856 + 4 = 863, the end of the 864 values the four planes share.
    state.stride = 2 * kDiffusionGroupPlanes;
  } else {
    // Also right for plane 4 of a grouped diffuser: the group fills exactly the first 4 x
    // cellCount values, since cellCount is even.
    state.cells = diffuser.cellStore.data() + plane * cellCount;
    state.stride = 2;
  }
}

DiffusionState& WhiteState(ErrorDiffuser& diffuser) {
  return diffuser.states[static_cast<std::size_t>(kWhiteDiffusionPlane)];
}

}  // namespace

void DiffuseOneBitPlane(ErrorDiffuser& diffuser, std::int32_t plane, const PlaneRow& input, PlaneRow& output,
                        std::int32_t width, std::int32_t start) {
  DiffuseOneBitLoneLine(diffuser.states[static_cast<std::size_t>(plane)], input.widePlane(plane),
                        output.bytePlane(plane), width, start);
}

void DiffuseColorGroup(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t width,
                       const std::array<std::int32_t, kDiffusionGroupPlanes>& starts) {
  // The lone loop takes the same starts here, so callers need not know the layout.
  if (!diffuser.grouped) {
    for (std::int32_t p = 0; p < kDiffusionGroupPlanes; ++p)
      DiffuseOneBitPlane(diffuser, p, input, output, width, starts[static_cast<std::size_t>(p)]);
    return;
  }
  // The group only borrows the states and rows for this line; the error cells it works on stay in
  // the diffuser.
  DiffusionGroup group{};
  for (std::size_t p = 0; p < group.states.size(); ++p) {
    group.states[p] = &diffuser.states[p];
    group.in[p] = input.widePlane(static_cast<std::int32_t>(p));
    group.out[p] = output.bytePlane(static_cast<std::int32_t>(p));
  }
  DiffuseOneBitGroupLine(group, width, starts);
}

void DiffuseWhiteHighlightFrom(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t width,
                               std::int32_t start) {
  DiffuseThreeLevelLoneLine(WhiteState(diffuser), input.widePlane(kWhiteDiffusionPlane),
                            output.bytePlane(kWhiteDiffusionPlane), output.bytePlane(kWhiteDiffusionPlane + 1), width,
                            start);
}

void DiffuseWhiteMultiLevelFrom(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output,
                                std::int32_t width, std::int32_t start) {
  const std::array<std::uint8_t*, 4> planes = {
      output.bytePlane(kWhiteDiffusionPlane), output.bytePlane(kWhiteDiffusionPlane + 1),
      output.bytePlane(kWhiteDiffusionPlane + 2), output.bytePlane(kWhiteDiffusionPlane + 3)};
  // The levels buffer belongs to the diffuser, not to the line, so two five-level lines of one
  // diffuser must not run at the same time.
  DiffuseFiveLevelLine(WhiteState(diffuser), input.widePlane(kWhiteDiffusionPlane), planes, width, start,
                       diffuser.levels.data());
}

void ResetDiffusionPlane(ErrorDiffuser& diffuser, std::int32_t plane) {
  SeedState(diffuser.states[static_cast<std::size_t>(plane)]);
}

std::unique_ptr<ErrorDiffuser> CreateErrorDiffuser(std::uint32_t width, std::uint32_t planes, bool grouped) {
  if (planes == 0 || planes > kMaxDiffusionPlanes) return nullptr;
  // Two cells per pixel, one for each row. Pixel x lies at logical cells 4 + 2x and 5 + 2x, so the
  // flanking pixels -1 and width take cells 2, 3 and 2 width + 4, 2 width + 5, all inside the 16
  // extra.
  const std::size_t cellCount = 2 * static_cast<std::size_t>(width) + 16;
  // Tested before anything is allocated, so an oversized request returns null instead of trying to
  // reserve the memory.
  if (cellCount * planes * sizeof(std::int32_t) > kMaxPlaneBufferBytes) return nullptr;
  auto diffuser = std::make_unique<ErrorDiffuser>();
  diffuser->planeCount = static_cast<std::int32_t>(planes);
  diffuser->width = static_cast<std::int32_t>(width);
  diffuser->grouped = grouped && planes >= kDiffusionGroupPlanes;
  // The states keep raw pointers into this vector, so it gets its full size before PlaceCells runs
  // and must not be resized later.
  diffuser->cellStore.resize(cellCount * planes);
  diffuser->levels.resize(width);
  for (std::uint32_t p = 0; p < planes; ++p) {
    DiffusionState& state = diffuser->states[p];
    // The order matters: PlaceCells multiplies by cellCount, and SeedState writes through the
    // pointer and stride that PlaceCells sets.
    state.cellCount = static_cast<std::int32_t>(cellCount);
    PlaceCells(*diffuser, p);
    SeedState(state);
  }
  return diffuser;
}

void RegroupErrorDiffuser(ErrorDiffuser& diffuser, bool grouped) {
  grouped = grouped && diffuser.planeCount >= kDiffusionGroupPlanes;
  // Compared after the plane count is applied, so asking for a group with fewer than 4 planes ends
  // here as well.
  if (grouped == diffuser.grouped) return;
  // The group's cells in the lone layout, plane after plane, taken before
  // anything changes.
  const auto cellCount = static_cast<std::size_t>(diffuser.states[0].cellCount);
  // Both layouts use the same part of the store, so writing one plane in its new place would
  // overwrite cells of others not yet read. Hence the full copy first.
  std::vector<std::int32_t> logical(cellCount * kDiffusionGroupPlanes);
  std::array<bool, kDiffusionGroupPlanes> currentFirst{};  // the current row is logical row 4
  for (std::size_t p = 0; p < kDiffusionGroupPlanes; ++p) {
    const DiffusionState& state = diffuser.states[p];
    for (std::size_t j = 0; j < cellCount; ++j) logical[p * cellCount + j] = CellOf(state, static_cast<std::int32_t>(j));
    // An offset has meaning only with its stride, so the row's role is remembered instead: a
    // grouped plane with current offset 20 is on logical row 5 and gets offset 5 when it stands
    // alone.
    currentFirst[p] = state.currentOffset == CellIndex(state, 4);
  }
  diffuser.grouped = grouped;
  for (std::size_t p = 0; p < kDiffusionGroupPlanes; ++p) {
    DiffusionState& state = diffuser.states[p];
    // From here CellIndex answers for the new stride, which the rewriting of the cells and the
    // offsets below both rely on.
    PlaceCells(diffuser, p);
    for (std::size_t j = 0; j < cellCount; ++j)
      state.cells[CellIndex(state, static_cast<std::int32_t>(j))] = logical[p * cellCount + j];
    state.currentOffset = CellIndex(state, currentFirst[p] ? 4 : 5);
    state.previousOffset = CellIndex(state, currentFirst[p] ? 5 : 4);
  }
}

void ResetErrorDiffuser(ErrorDiffuser& diffuser) {
  for (std::int32_t p = 0; p < diffuser.planeCount; ++p) SeedState(diffuser.states[static_cast<std::size_t>(p)]);
}

void DiffusePlanes(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t width) {
  DiffuseOneBitPlanes(diffuser, input, output, diffuser.planeCount, width);
}

void DiffuseColorPlanes(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t width) {
  // Exactly four planes even when the diffuser has a fifth: the white goes through its own step,
  // which has to follow this one to keep the draw order.
  DiffuseOneBitPlanes(diffuser, input, output, 4, width);
}

void DiffuseWhiteHighlight(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output, std::int32_t width) {
  DiffuseWhiteHighlightFrom(diffuser, input, output, width, NextThresholdStart());
}

void DiffuseWhiteMultiLevel(ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output,
                            std::int32_t width) {
  DiffuseWhiteMultiLevelFrom(diffuser, input, output, width, NextThresholdStart());
}

}  // namespace engine
