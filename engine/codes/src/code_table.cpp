// The code tables, made from the lists of the family headers.
#include "engine_codes/code_table.h"

#include <algorithm>
#include <array>

#include "engine_codes/colour_codes.h"
#include "engine_codes/custom_codes.h"
#include "engine_codes/halftone_codes.h"
#include "engine_codes/pass_codes.h"
#include "engine_codes/session_codes.h"
#include "engine_codes/side_file_codes.h"
#include "engine_codes/writer_codes.h"

namespace engine {
namespace {

// A table row from a list row; the name drops the enumerator's 'k'.
#define PX_CODE_ROW(name, number, meaning) CodeText{(number), std::string_view(#name).substr(1), (meaning)},

// Turns the X-macro lists of the family headers into constant tables and answers look-ups by
// family and code. The row kSessionBadClose, for instance, becomes the code -20, the name
// "SessionBadClose" and its meaning. kFamilies ties each table to its CodeFamily position, and the
// public functions reach the tables through FamilyOf. Everything is built at compile time from
// string literals, so the views, spans and pointers handed out stay valid for the whole run and
// nobody has to free them.
constexpr CodeText kSessionTable[] = {PX_SESSION_CODES(PX_CODE_ROW)};
constexpr CodeText kLineTable[] = {PX_LINE_CODES(PX_CODE_ROW)};
constexpr CodeText kColourStageTable[] = {PX_COLOUR_STAGE_CODES(PX_CODE_ROW)};
constexpr CodeText kInkFrontTable[] = {PX_INK_FRONT_CODES(PX_CODE_ROW)};
constexpr CodeText kLookUpTableTable[] = {PX_LOOK_UP_TABLE_CODES(PX_CODE_ROW)};
constexpr CodeText kImproveTable[] = {PX_IMPROVE_CODES(PX_CODE_ROW)};
constexpr CodeText kAutoSettingTable[] = {PX_AUTO_SETTING_CODES(PX_CODE_ROW)};
constexpr CodeText kCalibrationTable[] = {PX_CALIBRATION_CODES(PX_CODE_ROW)};
constexpr CodeText kInkLimitTable[] = {PX_INK_LIMIT_CODES(PX_CODE_ROW)};
constexpr CodeText kKeyColourTable[] = {PX_KEY_COLOUR_CODES(PX_CODE_ROW)};
constexpr CodeText kWhiteAdjustTable[] = {PX_WHITE_ADJUST_CODES(PX_CODE_ROW)};
constexpr CodeText kHalftoneTable[] = {PX_HALFTONE_CODES(PX_CODE_ROW)};
constexpr CodeText kWhiteChokeTable[] = {PX_WHITE_CHOKE_CODES(PX_CODE_ROW)};
constexpr CodeText kPlaneBufferTable[] = {PX_PLANE_BUFFER_CODES(PX_CODE_ROW)};
constexpr CodeText kPassBufferTable[] = {PX_PASS_BUFFER_CODES(PX_CODE_ROW)};
constexpr CodeText kRowShifterTable[] = {PX_ROW_SHIFTER_CODES(PX_CODE_ROW)};
constexpr CodeText kPassEmissionTable[] = {PX_PASS_EMISSION_CODES(PX_CODE_ROW)};
constexpr CodeText kWriterTable[] = {PX_WRITER_CODES(PX_CODE_ROW)};
// This table and the next reuse the same numbers, so they must stay separate: merged into one,
// they would break the rule that a table names no number twice.
constexpr CodeText kLayerFileTable[] = {PX_LAYER_FILE_CODES(PX_CODE_ROW)};
constexpr CodeText kTransparencyTable[] = {PX_TRANSPARENCY_CODES(PX_CODE_ROW)};
constexpr CodeText kSeparationTable[] = {PX_SEPARATION_CODES(PX_CODE_ROW)};
constexpr CodeText kCustomConversionTable[] = {PX_CUSTOM_CONVERSION_CODES(PX_CODE_ROW)};

#undef PX_CODE_ROW

// Owns nothing: both members only refer to literals and to the static tables above.
struct Family {
  std::string_view name;
  std::span<const CodeText> rows;
};

// By CodeFamily.
constexpr std::array<Family, kCodeFamilyCount> kFamilies = {{
    {"session", kSessionTable},
    {"line pipeline", kLineTable},
    {"colour stage", kColourStageTable},
    {"ink front", kInkFrontTable},
    {"colour look-up table and chroma step", kLookUpTableTable},
    {"Improve table", kImproveTable},
    {"AutoSetting", kAutoSettingTable},
    {"calibration", kCalibrationTable},
    {"ink limit", kInkLimitTable},
    {"key-colour rule", kKeyColourTable},
    {"white adjustment", kWhiteAdjustTable},
    {"halftoning", kHalftoneTable},
    {"white choke", kWhiteChokeTable},
    {"plane buffer", kPlaneBufferTable},
    {"pass buffer", kPassBufferTable},
    {"row shifter", kRowShifterTable},
    {"pass emission", kPassEmissionTable},
    {"print-data writer", kWriterTable},
    {"layer file", kLayerFileTable},
    {"transparency records", kTransparencyTable},
    {"separation", kSeparationTable},
    {"custom conversion", kCustomConversionTable},
}};

// The enumerator's value is the index, with no range check, so the argument must be a real family
// below kCodeFamilyCount. The rows of kFamilies must keep the order of CodeFamily; swapping two of
// them still compiles but pairs a family with the wrong name and codes.
constexpr const Family& FamilyOf(CodeFamily family) { return kFamilies[static_cast<std::size_t>(family)]; }

// Every table lists its codes moving away from zero, and no table names a
// number twice.
constexpr bool TablesOrdered() {
  // Compares neighbours within one table only, so two families may share a number. The >= also
  // rejects equality: -46 after -41 passes, while -41 after -46, or a second -46, fails. The test
  // i > 0 keeps the first row from reading before the table.
  for (const Family& f : kFamilies)
    for (std::size_t i = 0; i < f.rows.size(); ++i)
      if (f.rows[i].code >= 0 || (i > 0 && f.rows[i].code >= f.rows[i - 1].code)) return false;
  return true;
}
// Checked by the compiler, so a misplaced or repeated code stops the build instead of giving a
// wrong description at run time.
static_assert(TablesOrdered());

}  // namespace

std::string_view FamilyName(CodeFamily family) { return FamilyOf(family).name; }

std::span<const CodeText> CodesOf(CodeFamily family) { return FamilyOf(family).rows; }

// Returns null for a number the family does not list, which includes zero and all positive values.
// The result points into the static table, so ExplainEntryCode can collect such pointers without
// copying rows.
const CodeText* FindCode(CodeFamily family, std::int32_t code) {
  const auto rows = CodesOf(family);
  // The first match is the only one, since TablesOrdered rules out repeats within a table.
  const auto it = std::find_if(rows.begin(), rows.end(), [code](const CodeText& row) { return row.code == code; });
  // The end test has to come first, because the end iterator must not be dereferenced; &* then
  // turns the iterator into a plain pointer.
  return it == rows.end() ? nullptr : &*it;
}

}  // namespace engine
