// The halftoning front: method and plane layout by configuration, blank
// lines, and the checks that let the line loops run without any.
#include "halftoner.h"

#include <algorithm>

#include "diffusion_random.h"

namespace engine {
namespace {

// The rows must hold what the loops read and write: they run unchecked.
bool RowsFit(const Halftoner& halftoner, const PlaneRow& input, const PlaneRow& output) {
  const std::int32_t width = input.rowWidth();
  // Only the diffusion is bound to the width it was built for, because its cells and level buffer
  // are sized by it. Dither keeps nothing per column.
  if (halftoner.options.method == HalftoneMethod::kDiffusion && width > halftoner.options.width) return false;
  const std::int32_t inputPlanes = halftoner.options.white == WhiteHalftone::kNone ? 4 : 5;
  // Output rows are counted in bytes: 10 pixels need (10 + 7) / 8 = 2.
  return input.planeCount() >= inputPlanes && !output.wide() &&
         output.planeCount() >= OutputPlaneCount(halftoner.options.white) && output.rowWidth() >= (width + 7) / 8;
}

// The colour planes go first so that the white draws the fifth start, the same order in which
// PrepareLine fills its starts.
void Diffuse(Halftoner& halftoner, ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output) {
  const std::int32_t width = input.rowWidth();
  switch (halftoner.options.white) {
    case WhiteHalftone::kHighlight:
      DiffuseColorPlanes(diffuser, input, output, width);
      DiffuseWhiteHighlight(diffuser, input, output, width);
      break;
    case WhiteHalftone::kMultiLevel:
      DiffuseColorPlanes(diffuser, input, output, width);
      DiffuseWhiteMultiLevel(diffuser, input, output, width);
      break;
    // Without white the diffuser has 4 planes, with single white 5; either way each input plane
    // gives one output plane, so all of them run as one-bit planes.
    default: DiffusePlanes(diffuser, input, output, width);
  }
  // The cells now carry errors of this line, so the next blank line has to reset them.
  halftoner.resetDone = false;
}

ErrorDiffuser* DiffuserOf(Halftoner& halftoner) {
  // Null when the variant holds the dither set, which callers use to tell the two methods apart.
  auto* diffuser = std::get_if<std::unique_ptr<ErrorDiffuser>>(&halftoner.part);
  return diffuser ? diffuser->get() : nullptr;
}

// The first plane of an error-diffusion chain and its number of planes.
struct ChainPlanes {
  std::int32_t first;
  std::int32_t count;
};
// With five planes a grouped diffuser has chain 0 for planes 0 to 3 and chain 1 for plane 4, while
// an ungrouped one has chain p for plane p. The chain must be below HalftoneChains.
ChainPlanes PlanesOf(const ErrorDiffuser& diffuser, std::int32_t chain) {
  if (!diffuser.grouped) return {chain, 1};
  if (chain == 0) return {0, kDiffusionGroupPlanes};
  return {kDiffusionGroupPlanes + chain - 1, 1};
}

}  // namespace

// Up to two threads the colour group's chain stays shorter than the
// threads' share of the rest and saves work; with more, the group's chain
// would hold the page back, and the planes' own chains, each shorter, keep
// the threads busy (the page with white: 4 threads 0.33 s per page with the
// planes' chains, 0.44 s with the group).
constexpr std::int32_t kMostThreadsGrouped = 2;

bool GroupColourPlanes(std::int32_t threads) { return threads <= kMostThreadsGrouped; }

// The order decides when several flags are set: highlight wins over multi-level, and neither
// counts without white.
WhiteHalftone WhiteHalftoneOf(const JobLayers& layers) {
  if (!layers.white) return WhiteHalftone::kNone;
  if (layers.highlight) return WhiteHalftone::kHighlight;
  if (layers.multiLevelWhite) return WhiteHalftone::kMultiLevel;
  return WhiteHalftone::kSingle;
}

std::int32_t OutputPlaneCount(WhiteHalftone white) {
  switch (white) {
    case WhiteHalftone::kNone: return 4;
    case WhiteHalftone::kSingle: return 5;
    case WhiteHalftone::kHighlight: return 6;
    case WhiteHalftone::kMultiLevel: return 8;
  }
  // Reached only by a value outside the enumeration.
  return 4;
}

HalftoneMethod HalftoneMethodOf(std::int32_t halftoneType) {
  switch (halftoneType) {
    case 0: return HalftoneMethod::kDither;
    case 1: return HalftoneMethod::kDiffusion;
    default: return HalftoneMethod::kUnknown;
  }
}

// The error pointer may be null. When given, it is 0 on success and holds the code when the result
// is null.
std::unique_ptr<Halftoner> CreateHalftoner(const HalftonerOptions& options, std::int32_t* error) {
  auto fail = [error](std::int32_t code) {
    if (error) *error = code;
    return nullptr;
  };
  if (error) *error = 0;
  auto halftoner = std::make_unique<Halftoner>();
  halftoner->options = options;
  const bool white = options.white != WhiteHalftone::kNone;
  switch (options.method) {
    case HalftoneMethod::kDither: {
      // The screens cover only K, Y, C and M, so a white plane would have no thresholds.
      if (white) return fail(kHalftoneDitherWithWhite);
      auto set = CreateDitherMatrixSet(options.yResolutionIndex);
      if (!set) return fail(kHalftoneCannotBuild);
      halftoner->part = std::move(set);
      break;
    }
    case HalftoneMethod::kDiffusion: {
      // Five planes serve every kind of white: highlight and multi-level add output planes, but
      // all are decided from one input plane with one set of error cells.
      auto diffuser =
          CreateErrorDiffuser(static_cast<std::uint32_t>(options.width), white ? 5u : 4u, options.groupColourPlanes);
      if (!diffuser) return fail(kHalftoneCannotBuild);
      halftoner->part = std::move(diffuser);
      break;
    }
    case HalftoneMethod::kUnknown: return fail(kHalftoneCannotBuild);
  }
  return halftoner;
}

std::int32_t HalftoneRow(Halftoner* halftoner, const PlaneRow* input, PlaneRow* output, std::int32_t rowIndex) {
  if (!halftoner) return 0;
  if (!input || !input->wide()) return kHalftoneNoWideInput;
  if (!output) return kHalftoneRowsDoNotFit;
  // Tested before the sizes, so a blank row passes even if it would not fit. The output is only
  // marked blank, its bytes stay as they were, and the reset keeps errors from crossing the gap.
  if (input->blank()) {
    output->setBlank(true);
    return ResetHalftoner(halftoner);
  }
  if (!RowsFit(*halftoner, *input, *output)) return kHalftoneRowsDoNotFit;

  std::int32_t result = 0;
  if (auto* set = std::get_if<std::unique_ptr<DitherMatrixSet>>(&halftoner->part))
    result = DitherRow(set->get(), *input, *output, input->rowWidth(), rowIndex);
  else
    Diffuse(*halftoner, *std::get<std::unique_ptr<ErrorDiffuser>>(halftoner->part), *input, *output);
  output->setBlank(false);
  return result;
}

std::int32_t HalftoneChains(const Halftoner* halftoner) {
  if (!halftoner) return 0;
  const auto* diffuser = std::get_if<std::unique_ptr<ErrorDiffuser>>(&halftoner->part);
  if (!diffuser || !*diffuser) return 1;
  // Five planes make 5 - 4 + 1 = 2 chains when grouped and 5 when not.
  return (*diffuser)->grouped ? (*diffuser)->planeCount - kDiffusionGroupPlanes + 1 : (*diffuser)->planeCount;
}

bool ChainReadsWhite(const Halftoner* halftoner, std::int32_t chain) {
  if (!halftoner) return false;
  const auto* diffuser = std::get_if<std::unique_ptr<ErrorDiffuser>>(&halftoner->part);
  // Dither has a single chain that handles the whole row, so it counts as the one that reads the
  // white.
  if (!diffuser || !*diffuser) return true;
  return PlanesOf(**diffuser, chain).first == kWhiteDiffusionPlane;
}

std::int32_t PrepareLine(Halftoner* halftoner, const PlaneRow& input, bool blank, const PlaneRow& output,
                         std::int32_t rowIndex, PreparedLine* line) {
  *line = PreparedLine{};
  line->rowIndex = rowIndex;
  // Saved before any start is drawn, so that TakeBackLine can put the generator back to where this
  // line found it.
  line->randomBefore = DiffusionRandomState();
  line->blank = blank;
  if (!halftoner) return 0;
  // The code is stored in the line as well as returned, because HalftoneChain looks there and
  // skips a line that failed.
  if (!input.wide()) return line->code = kHalftoneNoWideInput;
  if (blank) {
    // The reset is only noted here; the chains carry it out when they reach this line, since they
    // may still be working on earlier ones. Setting resetDone at once means a second blank line in
    // a row asks for none.
    line->reset = !halftoner->resetDone;
    halftoner->resetDone = true;
    return 0;
  }
  if (!RowsFit(*halftoner, input, output)) return line->code = kHalftoneRowsDoNotFit;
  if (const ErrorDiffuser* diffuser = DiffuserOf(*halftoner)) {
    // All starts are drawn here, on one thread and in plane order. The generator is per thread, so
    // draws made inside the chains would depend on which thread ran them.
    for (std::int32_t p = 0; p < diffuser->planeCount; ++p)
      line->starts[static_cast<std::size_t>(p)] = NextThresholdStart();
    halftoner->resetDone = false;
  }
  return 0;
}

// Every chain must take the lines in the order they were prepared, since each line starts from the
// error cells the one before left in its planes. Different chains touch different planes' states
// and may run side by side.
std::int32_t HalftoneChain(Halftoner* halftoner, std::int32_t chain, const PlaneRow& input, PlaneRow& output,
                           PreparedLine& line) {
  if (!halftoner || line.code < 0) return line.code;
  ErrorDiffuser* diffuser = DiffuserOf(*halftoner);
  if (!diffuser) {
    if (line.blank) return 0;
    auto& set = std::get<std::unique_ptr<DitherMatrixSet>>(halftoner->part);
    return DitherRow(set.get(), input, output, input.rowWidth(), line.rowIndex);
  }
  const ChainPlanes planes = PlanesOf(*diffuser, chain);
  if (line.blank) {
    if (line.reset)
      for (std::int32_t p = planes.first; p < planes.first + planes.count; ++p) ResetDiffusionPlane(*diffuser, p);
    return 0;
  }
  const std::int32_t width = input.rowWidth();
  if (planes.count > 1) {
    std::array<std::int32_t, kDiffusionGroupPlanes> starts{};
    std::copy_n(line.starts.begin(), kDiffusionGroupPlanes, starts.begin());
    DiffuseColorGroup(*diffuser, input, output, width, starts);
    return 0;
  }
  const std::int32_t plane = planes.first;
  const std::int32_t start = line.starts[static_cast<std::size_t>(plane)];
  // The one-bit loop serves the colour planes and a single white; only the other two kinds of
  // white spread plane 4 over several output planes.
  if (plane != kWhiteDiffusionPlane || halftoner->options.white == WhiteHalftone::kSingle) {
    DiffuseOneBitPlane(*diffuser, plane, input, output, width, start);
  } else if (halftoner->options.white == WhiteHalftone::kHighlight) {
    DiffuseWhiteHighlightFrom(*diffuser, input, output, width, start);
  } else {
    // Declared before the call so that it lives for the whole five-level line; TakeBackLine later
    // hands the same line.phases to ReturnPhases.
    const PhaseTally tally(line.phases);
    DiffuseWhiteMultiLevelFrom(*diffuser, input, output, width, start);
  }
  return 0;
}

// Must run on the thread that prepared the line, since the generator state is per thread. To take
// back several lines, go from the last to the first, so that the earliest saved state is the one
// that remains. Error cells are not restored.
void TakeBackLine(const PreparedLine& line) {
  ReturnPhases(line.phases);
  SetDiffusionRandomState(line.randomBefore);
}

void SetColourGrouping(Halftoner* halftoner, bool grouped) {
  if (!halftoner) return;
  if (ErrorDiffuser* diffuser = DiffuserOf(*halftoner)) {
    RegroupErrorDiffuser(*diffuser, grouped);
    // Stores what the diffuser really uses, which stays ungrouped with fewer than 4 planes,
    // whatever was asked for.
    halftoner->options.groupColourPlanes = diffuser->grouped;
  }
}

std::int32_t ResetHalftoner(Halftoner* halftoner) {
  if (!halftoner) return kHalftoneBadReset;
  // A run of blank rows re-seeds the cells once; the flag is cleared again by the next diffused
  // line. With dither only the flag changes.
  if (!halftoner->resetDone) {
    if (auto* diffuser = std::get_if<std::unique_ptr<ErrorDiffuser>>(&halftoner->part); diffuser && *diffuser)
      ResetErrorDiffuser(**diffuser);
    halftoner->resetDone = true;
  }
  return 0;
}

}  // namespace engine
