// The contrast step's tone curve, read and mixed from the Improve file.
#include "improve_table.h"

#include <cstring>

#include "ink_front.h"

namespace engine {

Curve256 MixImproveCurves(const std::array<Curve256, 5>& fileCurves, std::int32_t level) {
  return MixDecadeCurves(fileCurves, level);
}

std::int32_t ReadImproveFile(ImproveTable& table, std::string_view path, std::int32_t level) {
  // A level outside the five curves has no mix; refuse it before the file
  // is touched rather than leave the curve unset.
  if (level < 0 || level > kMaxCurveLevel) return kImproveBadCurve;
  DataFileBody file;
  const std::int32_t code = file.Open(path, {kImproveSignature, kImproveFileType, kImproveDepth},
                                      {kImproveNotOpened, kImproveBadHeader, kImproveShortCurve});
  if (code != 0) return code;
  std::array<Curve256, 5> fileCurves{};
  for (Curve256& curve : fileCurves)
    if (!file.TakeCurve(curve)) return kImproveShortCurve;
  table.curve = MixImproveCurves(fileCurves, level);
  return 0;
}

std::unique_ptr<ImproveTable> CreateImproveTable(std::string_view path, std::int32_t level, std::int32_t& err) {
  auto table = std::make_unique<ImproveTable>();
  err = ReadImproveFile(*table, path, level);
  if (err != 0) return nullptr;
  return table;
}

const Curve256* GetImproveCurve(const ImproveTable* table, std::int32_t& err) {
  if (!table) {
    err = kImproveBadCurve;
    return nullptr;
  }
  err = 0;
  return &table->curve;
}

std::int32_t RebuildThroughImprove(ColorLut& lut, const ImgProcessSettings& settings) {
  // The path field need not hold a NUL: read at most its 260 characters.
  const std::string_view path(settings.improvePath, strnlen(settings.improvePath, sizeof settings.improvePath));
  std::int32_t code = 0;
  std::unique_ptr<ImproveTable> table = CreateImproveTable(path, settings.improveLevel, code);
  if (!table) return code;
  const Curve256* curve = GetImproveCurve(table.get(), code);
  if (curve) code = ResampleInkLutThroughCurve(&lut, *curve);
  return code;
}

}  // namespace engine
