// The stored dot totals of a job against the dots of its rows.
#include "dot_totals.h"

namespace vlp_check {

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
