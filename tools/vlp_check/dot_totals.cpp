// The stored dot totals of a job against the dots of its rows.
#include "dot_totals.h"

namespace vlp_check {
namespace {

// Loads `file` once more, with or without the highlight layer shown.
void Reload(viewer::CVlpFile& file, int showHighlight, int plane) {
  file.SetShowHighlight(showHighlight);
  std::string detail;
  std::uint32_t background = viewer::kWhiteColorRef;
  file.LoadFile(&detail, plane, &background, 0, 0);
}

}  // namespace

DotTotals CompareDotTotals(const viewer::VlpJobFields& fields, const viewer::VlpRowDots& whiteLoad,
                           const viewer::VlpRowDots* highlightLoad) {
  DotTotals t;
  for (const std::uint64_t dots : whiteLoad.color) t.colorRowDots += dots;
  std::uint64_t singleLevel = whiteLoad.white[viewer::kPlaneWhite];
  std::uint64_t bitPlanes = 0;
  for (int plane = viewer::kPlaneC; plane <= viewer::kPlaneK; ++plane) bitPlanes += whiteLoad.white[plane];
  if (highlightLoad)
    for (const std::uint64_t dots : highlightLoad->white) singleLevel += dots;
  t.whiteRowDots = singleLevel + bitPlanes;
  t.colorExpected = static_cast<std::uint32_t>(t.colorRowDots);
  t.whiteExpected = static_cast<std::uint32_t>(4 * singleLevel + bitPlanes);
  t.colorStored = fields.colorDotTotal;
  t.whiteStored = fields.whiteDotTotal;
  t.agree = t.colorExpected == t.colorStored && t.whiteExpected == t.whiteStored;
  return t;
}

// The first white layer and the highlight layer are never read in one load.
// The load without the highlight reads the stored totals whatever layers
// the job has.
DotTotals CheckDotTotals(const viewer::CVlpFile& file, int showHighlight, int plane) {
  if (showHighlight) {
    viewer::CVlpFile white(file.path());
    Reload(white, 0, plane);
    const bool twoLayers = white.rowDots().highlightStarts > 0;
    return CompareDotTotals(white.fields(), white.rowDots(), twoLayers ? &file.rowDots() : nullptr);
  }
  if (file.rowDots().highlightStarts > 0) {
    viewer::CVlpFile highlight(file.path());
    Reload(highlight, 1, plane);
    return CompareDotTotals(file.fields(), file.rowDots(), &highlight.rowDots());
  }
  return CompareDotTotals(file.fields(), file.rowDots(), nullptr);
}

std::string DotTotalsText(const DotTotals& totals) {
  if (totals.agree) return "agree";
  std::string text = "disagree:";
  if (totals.colorExpected != totals.colorStored)
    text += " colour total " + std::to_string(totals.colorStored) + ", its rows call for " +
            std::to_string(totals.colorExpected) + ";";
  if (totals.whiteExpected != totals.whiteStored)
    text += " white total " + std::to_string(totals.whiteStored) + ", its rows call for " +
            std::to_string(totals.whiteExpected) + ";";
  text.pop_back();
  return text;
}

}  // namespace vlp_check
