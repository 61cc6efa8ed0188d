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
  t.agree = t.colorExpected == fields.colorDotTotal && t.whiteExpected == fields.whiteDotTotal;
  return t;
}

std::string DotTotalsText(const viewer::VlpJobFields& fields, const DotTotals& totals) {
  if (totals.agree) return "agree";
  std::string text = "disagree:";
  if (totals.colorExpected != fields.colorDotTotal)
    text += " colour total " + std::to_string(fields.colorDotTotal) + ", its rows call for " +
            std::to_string(totals.colorExpected) + ";";
  if (totals.whiteExpected != fields.whiteDotTotal)
    text += " white total " + std::to_string(fields.whiteDotTotal) + ", its rows call for " +
            std::to_string(totals.whiteExpected) + ";";
  text.pop_back();
  return text;
}

}  // namespace vlp_check
