// The ink front: building the session's table and the per-row lookup.
#include "ink_front.h"

#include "ink_planes.h"
#include "repeat_cache.h"

namespace engine {

std::unique_ptr<InkFront> CreateInkFront(const ImgProcessSettings& s, bool white, std::int32_t* error) {
  auto front = std::make_unique<InkFront>();
  front->whiteOn = white;
  std::int32_t code = 0;
  front->lut = CreateInkLut(s.lutPath, front->whiteOn, &code);
  if (!front->lut) {
    *error = code;
    return nullptr;
  }
  // Improve comes before Chroma and both rebuild the table in place, so Chroma works on the
  // improved values. This happens before the front is copied to workers, which only read the
  // table.
  if (s.improveLevel != 0 && (code = RebuildThroughImprove(*front->lut, s)) < 0) {
    *error = code;
    return nullptr;
  }
  if (s.chromaLevel != 0 && (code = RebuildThroughChroma(*front->lut, s)) < 0) {
    *error = code;
    return nullptr;
  }
  *error = 0;
  return front;
}

std::int32_t ApplyInkFront(InkFront* front, const std::uint8_t* rgb, std::int32_t width, PlaneRow& row,
                           std::int32_t start, std::int32_t pageRow, ColorStage* stage) {
  if (front == nullptr) return kInkFrontBadRow;
  const int planeCount = front->whiteOn ? 5 : 4;
  // Checked here as well as in the stage, because the clearing and the look-up write to the row
  // before the stage sees it.
  if (!row.wide() || row.planeCount() < planeCount || width < 0 || start < 0 || start > row.rowWidth() - width)
    return kInkFrontBadRow;
  if (rgb == nullptr) {
    row.clearPlanes();
  } else {
    std::int32_t code = 0;
    // True means the row is finished, whether it succeeded or failed, and code is its result;
    // running the stage again would convert it twice. False falls through to the plain look-up.
    if (stage != nullptr && front->lut &&
        ConvertRepeatedRow(*front->lut, front->whiteOn, *stage, rgb, width, row, start, pageRow, &code))
      return code;
    // The look-up writes every sample of the pixels; only the rest is cleared.
    row.clearAround(start, width, planeCount);
    const InkPlanes planes = InkPlanesOf(row, front->whiteOn);
    code =
        ApplyInkLutLine(front->lut.get(), rgb, std::span(planes.plane.data(), static_cast<std::size_t>(planeCount)),
                        width, start, WhiteOnlyInks::kCleared);
    if (code < 0) {
      // No partly looked-up row is left behind, and the stage does not run on it.
      row.clearPlanes();
      return code;
    }
  }
  // A null stage gets this far and is refused by either call with kColourStageBadRow.
  return front->whiteOn ? ConvertLineWhite(stage, rgb, width, row, start, pageRow)
                        : ConvertLineInk(stage, rgb, width, row, start, pageRow);
}

}  // namespace engine
