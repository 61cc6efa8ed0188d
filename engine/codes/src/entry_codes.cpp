// Which code families reach each entry family, and a code's description.
#include "engine_codes/entry_codes.h"

#include <array>

namespace engine {
namespace {

using F = CodeFamily;

// A session passes up every part of the print path; of the side files it
// meets only the readers.
constexpr F kSessionFamilies[] = {
    F::kSession,     F::kLine,        F::kColourStage, F::kInkFront,     F::kLookUpTable, F::kImprove,
    F::kAutoSetting, F::kCalibration, F::kInkLimit,    F::kKeyColour,    F::kWhiteAdjust, F::kLayerFile,
    F::kTransparency, F::kSeparation, F::kHalftone,    F::kWhiteChoke,   F::kPlaneBuffer, F::kPassBuffer,
    F::kRowShifter,  F::kPassEmission, F::kWriter,
};
constexpr F kLayerFileFamilies[] = {F::kLayerFile};
// The close passes up the session writer's end of stream.
constexpr F kTransparencyFamilies[] = {F::kTransparency, F::kWriter};
constexpr F kCustomFamilies[] = {F::kCustomConversion, F::kLookUpTable, F::kImprove,
                                 F::kSeparation,       F::kCalibration, F::kInkLimit};

}  // namespace

std::span<const CodeFamily> FamiliesReaching(EntryFamily entry) {
  switch (entry) {
    case EntryFamily::kSession: return kSessionFamilies;
    case EntryFamily::kLayerFile: return kLayerFileFamilies;
    case EntryFamily::kTransparency: return kTransparencyFamilies;
    case EntryFamily::kCustomConversion: return kCustomFamilies;
  }
  return {};
}

std::vector<const CodeText*> ExplainEntryCode(EntryFamily entry, std::int32_t code) {
  std::vector<const CodeText*> rows;
  if (code >= 0) return rows;
  for (const CodeFamily family : FamiliesReaching(entry))
    if (const CodeText* row = FindCode(family, code)) rows.push_back(row);
  return rows;
}

std::string DescribeEntryCode(EntryFamily entry, std::int32_t code) {
  std::string text = std::to_string(code);
  if (code >= 0) return text + " (success)";
  const std::vector<const CodeText*> rows = ExplainEntryCode(entry, code);
  if (rows.empty()) return text + " (not an engine code)";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += i == 0 ? " " : " or ";
    text.append(rows[i]->name).append(" (").append(rows[i]->meaning).append(")");
  }
  return text;
}

}  // namespace engine
