// Result codes of the colour parts: data files, look-up table and its
// rebuilds, calibration, ink limit, white rules, ink front and colour stage.
#pragma once

#include <cstdint>

#include "engine_codes/code_table.h"

// Lists the colour parts' result codes and makes one enum per family from them. Each list takes a
// macro X and applies it to its rows, so the enum here and a text table elsewhere can come from
// the same rows and cannot drift apart. Rows run in increasing distance from zero, the order
// CodesOf promises, and a new row must keep to it. The numbers have gaps, so a code cannot serve
// as an index into its family.
#define PX_COLOUR_STAGE_CODES(X)                                                                 \
  X(kColourStageBadDirect, -62, "direct conversion without a colour stage, or planes too small") \
  X(kColourStageBadRow, -65, "row without a colour stage, or planes too small for the row")      \
  X(kColourStageBadKeyLine, -69, "key-colour line without a colour stage")

// A family of one row still has the list form, so that it is expanded in the same way as the
// others.
#define PX_INK_FRONT_CODES(X) X(kInkFrontBadRow, -902, "row without an ink front")

// One family covers three kinds of trouble: the look-up table and its rebuilds, the Chroma file
// and step (-711 to -714), and the ink lines (-715 and -719). For rebuilds, -709 is a depth that
// differs from the one asked for, while -710 is a depth outside 10, 12 and 16.
#define PX_LOOK_UP_TABLE_CODES(X)                                                                \
  X(kLutNotOpened, -701, "the look-up table file cannot be opened")                              \
  X(kLutShortGrid, -703, "the look-up table file ends inside its grid")                          \
  X(kLutBadHeader, -704, "the look-up table file's header is wrong (signature, type or length)") \
  X(kLutBadRgbLine, -707, "RGB line without a type-1 table")                                     \
  X(kLutBadRebuild, -708, "rebuild without a table, or of a table of another type")              \
  X(kLutDepthDiffers, -709, "rebuild of a table of another depth than asked for")                \
  X(kLutBadDepth, -710, "rebuild of a table whose depth is not 10, 12 or 16")                    \
  X(kChromaBadCall, -711, "chroma step without a table, or a level above 40")                    \
  X(kChromaNotOpened, -712, "the Chroma file cannot be opened")                                  \
  X(kChromaBadHeader, -713, "the Chroma file's header is wrong")                                 \
  X(kChromaShortCurve, -714, "the Chroma file ends inside a curve")                              \
  X(kLutBadInkLine4, -715, "four-plane ink line without an ink table")                           \
  X(kLutBadInkLine5, -719, "five-plane ink line without a type-3 ink table")

// -506 has two causes, a missing table and a level outside 0..40. Both ends are valid levels: 40
// is in range, 41 and -1 are not.
#define PX_IMPROVE_CODES(X)                                           \
  X(kImproveNotOpened, -501, "the Improve file cannot be opened")     \
  X(kImproveBadHeader, -502, "the Improve file's header is wrong")    \
  X(kImproveShortCurve, -503, "the Improve file ends inside a curve") \
  X(kImproveBadCurve, -506, "the curve of a missing table, or of a level outside 0..40")

// A file that cannot be opened gives -522; one that opens but is short or wrongly marked gives
// -521.
#define PX_AUTO_SETTING_CODES(X)                                                                   \
  X(kAutoSettingBadFile, -521, "the AutoSetting file is short, or its signature or type is wrong") \
  X(kAutoSettingNotOpened, -522, "the AutoSetting file cannot be opened")

// A missing table has three codes, which tell the kind of line that was asked for: -101 four
// planes, -106 five planes, -107 the colour stage. -103 also stands for a sound header whose type
// has no white.
#define PX_CALIBRATION_CODES(X)                                                                     \
  X(kCalibrationBadLine4, -101, "four-plane line without a calibration table")                      \
  X(kCalibrationNotOpened, -102, "the Calibration file cannot be opened")                           \
  X(kCalibrationBadHeader, -103, "the Calibration file's header is wrong, or its type lacks white") \
  X(kCalibrationShortCurve, -104, "the Calibration file ends inside a curve")                       \
  X(kCalibrationBadLine5, -106, "five-plane line without a calibration table")                      \
  X(kCalibrationBadStageLine, -107, "colour-stage line without a calibration table")

// -123 means that there is no limiter at all, -124 that one of its two parameters is out of range.
#define PX_INK_LIMIT_CODES(X)                              \
  X(kInkLimitBadLine, -123, "line without an ink limiter") \
  X(kInkLimitBadParameter, -124, "ink limit or black factor out of range")

// Each of the three codes joins a missing rule with a size that is too small, so the code tells
// which step failed but not which of the two causes applied.
#define PX_KEY_COLOUR_CODES(X)                                                                  \
  X(kKeyColourBadLine, -543, "row set without a rule, or a row shorter than the rule's pixels") \
  X(kKeyColourBadApply, -544, "key-colour fade without a rule, or planes too small")            \
  X(kKeyColourBadPureWhite, -545, "pure-white rule without a rule, or planes too small")

// The quotes around the file name are escaped because the meaning is itself a string literal.
#define PX_WHITE_ADJUST_CODES(X)                                                            \
  X(kWhiteAdjustBadLine, -552, "line without a white adjustment table, or a row too small") \
  X(kWhiteAdjustNoFile, -553, "\"K315.vlw\" is missing or is not a white adjustment table")

namespace engine {

// The first row becomes kColourStageBadDirect = (-62). These enums are unscoped, so a code
// converts to std::int32_t without a cast, but the enumerators share the engine namespace; the
// family prefix in each name keeps them from colliding.
enum ColourStageCode : std::int32_t { PX_COLOUR_STAGE_CODES(PX_CODE_ENUMERATOR) };
enum InkFrontCode : std::int32_t { PX_INK_FRONT_CODES(PX_CODE_ENUMERATOR) };
enum LookUpTableCode : std::int32_t { PX_LOOK_UP_TABLE_CODES(PX_CODE_ENUMERATOR) };
enum ImproveCode : std::int32_t { PX_IMPROVE_CODES(PX_CODE_ENUMERATOR) };
enum AutoSettingCode : std::int32_t { PX_AUTO_SETTING_CODES(PX_CODE_ENUMERATOR) };
enum CalibrationCode : std::int32_t { PX_CALIBRATION_CODES(PX_CODE_ENUMERATOR) };
enum InkLimitCode : std::int32_t { PX_INK_LIMIT_CODES(PX_CODE_ENUMERATOR) };
enum KeyColourCode : std::int32_t { PX_KEY_COLOUR_CODES(PX_CODE_ENUMERATOR) };
enum WhiteAdjustCode : std::int32_t { PX_WHITE_ADJUST_CODES(PX_CODE_ENUMERATOR) };

}  // namespace engine
