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
  if (halftoner.options.method == HalftoneMethod::kDiffusion && width > halftoner.options.width) return false;
  const std::int32_t inputPlanes = halftoner.options.white == WhiteHalftone::kNone ? 4 : 5;
  return input.planeCount() >= inputPlanes && !output.wide() &&
         output.planeCount() >= OutputPlaneCount(halftoner.options.white) && output.rowWidth() >= (width + 7) / 8;
}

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
    default: DiffusePlanes(diffuser, input, output, width);
  }
  halftoner.resetDone = false;
}

// HalftoneRow's checks of one line: 0, or its code for the line.
std::int32_t CheckRows(const Halftoner& halftoner, const PlaneRow* input, const PlaneRow* output) {
  if (!input || !input->wide()) return kHalftoneNoWideInput;
  if (!output) return kHalftoneRowsDoNotFit;
  if (!input->blank() && !RowsFit(halftoner, *input, *output)) return kHalftoneRowsDoNotFit;
  return 0;
}

// Plane `plane` of the diffuser through lines 0 .. count - 1: a line marked
// for a reset restarts the plane, any other line that is not blank is
// diffused with its drawn start.
void DiffusePlaneThroughRows(Halftoner& halftoner, ErrorDiffuser& diffuser, std::int32_t plane,
                             std::span<const PlaneRow* const> inputs, std::span<PlaneRow* const> outputs,
                             std::span<const bool> resets, std::int32_t count) {
  for (std::int32_t j = 0; j < count; ++j) {
    const auto line = static_cast<std::size_t>(j);
    const PlaneRow& input = *inputs[line];
    if (input.blank()) {
      if (resets[line]) ResetDiffusionPlane(diffuser, plane);
      continue;
    }
    PlaneRow& output = *outputs[line];
    const std::int32_t width = input.rowWidth();
    const std::int32_t start = halftoner.starts[line][static_cast<std::size_t>(plane)];
    if (plane != kWhiteDiffusionPlane || halftoner.options.white == WhiteHalftone::kSingle)
      DiffuseOneBitPlane(diffuser, plane, input, output, width, start);
    else if (halftoner.options.white == WhiteHalftone::kHighlight)
      DiffuseWhiteHighlightFrom(diffuser, input, output, width, start);
    else {
      const PhaseTally tally(halftoner.draws[line].phases);
      DiffuseWhiteMultiLevelFrom(diffuser, input, output, width, start);
    }
  }
}

}  // namespace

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
  return 4;
}

HalftoneMethod HalftoneMethodOf(std::int32_t halftoneType) {
  switch (halftoneType) {
    case 0: return HalftoneMethod::kDither;
    case 1: return HalftoneMethod::kDiffusion;
    default: return HalftoneMethod::kUnknown;
  }
}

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
      if (white) return fail(kHalftoneDitherWithWhite);
      auto set = CreateDitherMatrixSet(options.yResolutionIndex);
      if (!set) return fail(kHalftoneCannotBuild);
      halftoner->part = std::move(set);
      break;
    }
    case HalftoneMethod::kDiffusion: {
      auto diffuser = CreateErrorDiffuser(static_cast<std::uint32_t>(options.width), white ? 5u : 4u);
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

std::int32_t HalftoneRows(Halftoner* halftoner, std::span<const PlaneRow* const> inputs,
                          std::span<PlaneRow* const> outputs, std::int32_t firstRowIndex, WorkerPool* pool,
                          std::int32_t* done) {
  *done = 0;
  if (halftoner) halftoner->drawnLines = 0;
  const auto lines = static_cast<std::int32_t>(std::min(inputs.size(), outputs.size()));
  auto* diffuser = halftoner ? std::get_if<std::unique_ptr<ErrorDiffuser>>(&halftoner->part) : nullptr;
  if (!diffuser || !*diffuser || !pool) {
    for (std::int32_t j = 0; j < lines; ++j) {
      const auto line = static_cast<std::size_t>(j);
      if (const std::int32_t code = HalftoneRow(halftoner, inputs[line], outputs[line], firstRowIndex + j); code < 0)
        return code;
      ++*done;
    }
    return 0;
  }

  // On this thread, in line order: the checks, the blank lines and the
  // resets they make, the random starts.
  std::int32_t failure = 0;
  std::int32_t count = 0;
  std::array<bool, 256> resetStore{};
  if (static_cast<std::size_t>(lines) > resetStore.size()) return kHalftoneRowsDoNotFit;
  halftoner->starts.resize(static_cast<std::size_t>(lines));
  halftoner->draws.assign(static_cast<std::size_t>(lines), {});
  const std::int32_t planes = (*diffuser)->planeCount;
  for (; count < lines; ++count) {
    const auto line = static_cast<std::size_t>(count);
    halftoner->draws[line].randomBefore = DiffusionRandomState();
    if (failure = CheckRows(*halftoner, inputs[line], outputs[line]); failure < 0) break;
    if (inputs[line]->blank()) {
      outputs[line]->setBlank(true);
      resetStore[line] = !halftoner->resetDone;
      halftoner->resetDone = true;
      continue;
    }
    for (std::int32_t p = 0; p < planes; ++p) halftoner->starts[line][static_cast<std::size_t>(p)] = NextThresholdStart();
    outputs[line]->setBlank(false);
    halftoner->resetDone = false;
  }

  // The planes side by side, each through the lines in order.
  const std::span<const bool> resets(resetStore.data(), static_cast<std::size_t>(count));
  RunTasks(pool, planes, [&](std::int32_t plane, std::int32_t) {
    DiffusePlaneThroughRows(*halftoner, **diffuser, plane, inputs, outputs, resets, count);
  });
  halftoner->drawnLines = count;
  *done = count;
  return failure;
}

void DropHalftonedRows(Halftoner* halftoner, std::int32_t kept) {
  if (!halftoner || kept < 0 || kept >= halftoner->drawnLines) return;
  for (std::int32_t j = kept; j < halftoner->drawnLines; ++j)
    ReturnPhases(halftoner->draws[static_cast<std::size_t>(j)].phases);
  SetDiffusionRandomState(halftoner->draws[static_cast<std::size_t>(kept)].randomBefore);
  halftoner->drawnLines = kept;
}

std::int32_t ResetHalftoner(Halftoner* halftoner) {
  if (!halftoner) return kHalftoneBadReset;
  if (!halftoner->resetDone) {
    if (auto* diffuser = std::get_if<std::unique_ptr<ErrorDiffuser>>(&halftoner->part); diffuser && *diffuser)
      ResetErrorDiffuser(**diffuser);
    halftoner->resetDone = true;
  }
  return 0;
}

}  // namespace engine
