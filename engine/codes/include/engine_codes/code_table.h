// The engine's result codes: one table per family, each code with its name
// and what it means.
//
// A family is the block of codes of one part of the engine (the writer's
// -402..-499, the pass buffer's -240..-246, ...). Every list below names
// each code once, as X(name, number, meaning); the family's enum and its
// table are both made from that list. Numbers are fixed: callers and logs
// know them. 0 is success in every family; every code is negative.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Makes an enumerator of a list row.
#define PX_CODE_ENUMERATOR(name, number, meaning) name = (number),

namespace engine {

// A row of a code table. `name` is the enumerator without its leading 'k'.
struct CodeText {
  std::int32_t code;
  std::string_view name;
  std::string_view meaning;
};

enum class CodeFamily {
  kSession,
  kLine,
  kColourStage,
  kInkFront,
  kLookUpTable,
  kImprove,
  kAutoSetting,
  kCalibration,
  kInkLimit,
  kKeyColour,
  kWhiteAdjust,
  kHalftone,
  kWhiteChoke,
  kPlaneBuffer,
  kPassBuffer,
  kRowShifter,
  kPassEmission,
  kWriter,
  kLayerFile,
  kTransparency,
  kSeparation,
  kCustomConversion,
};
inline constexpr int kCodeFamilyCount = 22;

// The family's name in words ("print-data writer").
std::string_view FamilyName(CodeFamily family);
// Every row of the family's table, in increasing distance from zero.
std::span<const CodeText> CodesOf(CodeFamily family);
// The row of `code` in the family's table; nullptr when the family has no
// such code.
const CodeText* FindCode(CodeFamily family, std::int32_t code);

}  // namespace engine
