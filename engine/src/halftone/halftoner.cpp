// The halftoning front: method and plane layout by configuration, blank
// lines, and the checks that let the line loops run without any.
#include "halftoner.h"

#include <new>

namespace engine {
namespace {

// The output planes a configuration fills.
std::int32_t OutputPlanes(const Halftoner& halftoner, std::int32_t inputPlanes) {
  if (halftoner.halftoneKind == kHalftoneDither) return 4;
  if (halftoner.highlightOn) return 6;
  if (halftoner.whiteMultiLevel) return 8;
  return inputPlanes;
}

// The rows must hold what the loops read and write: they run unchecked.
bool RowsFit(const Halftoner& halftoner, const PlaneRow& input, const PlaneRow& output) {
  const std::int32_t width = input.rowWidth();
  std::int32_t inputPlanes = 4;
  if (const auto* diffuser = std::get_if<std::unique_ptr<ErrorDiffuser>>(&halftoner.part)) {
    if (!*diffuser || width > (*diffuser)->width) return false;
    inputPlanes = (*diffuser)->planeCount;
  }
  return input.planeCount() >= inputPlanes && !output.wide() &&
         output.planeCount() >= OutputPlanes(halftoner, inputPlanes) && output.rowWidth() >= (width + 7) / 8;
}

std::int32_t Diffuse(Halftoner& halftoner, ErrorDiffuser& diffuser, const PlaneRow& input, PlaneRow& output) {
  const std::int32_t width = input.rowWidth();
  if (halftoner.highlightOn) {
    DiffuseColorPlanes(diffuser, input, output, width);
    DiffuseWhiteHighlight(diffuser, input, output, width);
  } else if (halftoner.whiteMultiLevel) {
    DiffuseColorPlanes(diffuser, input, output, width);
    DiffuseWhiteMultiLevel(diffuser, input, output, width);
  } else {
    DiffusePlanes(diffuser, input, output, width);
  }
  halftoner.resetDone = false;
  return 0;
}

}  // namespace

std::unique_ptr<Halftoner> CreateHalftoner(std::int32_t halftoneType, std::int32_t xResolutionIndex,
                                           std::int32_t yResolutionIndex, std::int32_t width,
                                           std::int32_t whiteFlag, std::int32_t whiteMultiLevel,
                                           std::int32_t highlightFlag, std::int32_t* error) {
  std::int32_t code = 0;
  std::unique_ptr<Halftoner> halftoner(new (std::nothrow) Halftoner);
  if (!halftoner) {
    code = kHalftoneNoMemory;
  } else {
    halftoner->halftoneKind = halftoneType;
    if (whiteFlag) {
      halftoner->whiteMultiLevel = whiteMultiLevel;
      halftoner->highlightOn = highlightFlag != 0;
    }
    if (halftoneType == kHalftoneDither) {
      if (whiteFlag) {
        code = kHalftoneDitherWithWhite;
      } else {
        auto set = CreateDitherMatrixSet(xResolutionIndex, yResolutionIndex);
        if (!set) code = kHalftoneCannotBuild;
        halftoner->part = std::move(set);
      }
    } else if (halftoneType == kHalftoneDiffusion) {
      auto diffuser = CreateErrorDiffuser(static_cast<std::uint32_t>(width), whiteFlag ? 5u : 4u);
      if (!diffuser) code = kHalftoneCannotBuild;
      halftoner->part = std::move(diffuser);
    } else {
      code = kHalftoneCannotBuild;
    }
    halftoner->resetDone = true;
  }
  if (error) *error = code;
  if (code < 0) return nullptr;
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
    result = Diffuse(*halftoner, *std::get<std::unique_ptr<ErrorDiffuser>>(halftoner->part), *input, *output);
  output->setBlank(false);
  return result;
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

std::int32_t FreeHalftoner(std::unique_ptr<Halftoner> halftoner) {
  if (!halftoner) return kHalftoneBadFree;
  if (auto* set = std::get_if<std::unique_ptr<DitherMatrixSet>>(&halftoner->part))
    return FreeDitherMatrixSet(std::move(*set));
  FreeErrorDiffuser(std::move(std::get<std::unique_ptr<ErrorDiffuser>>(halftoner->part)));
  return 0;
}

}  // namespace engine
