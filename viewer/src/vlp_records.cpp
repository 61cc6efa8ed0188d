// CVlpFile: the record dispatch and the handlers of the settings records.
#include <algorithm>

#include "platform/time/local_time.h"
#include "print_data_format.h"
#include "viewer/viewer_strings.h"
#include "viewer/vlp_file.h"
#include "vlp_parse_state.h"

namespace viewer {
namespace {

using print_data::CommandCode;
using print_data::GetBE16;
using print_data::GetBE32;

// Routes a record by its code and stores what its payload says. DispatchRecord looks first in a
// table of fixed-length records, reads the payload and calls the handler; text, raster and layer
// records of variable length go through a switch, and unknown codes are skipped by their length.
// Values for display end up in `fields_`, while values that steer the decoding of later rows go
// into the VlpParseState. Records therefore act in file order, and a setting affects only what is
// read after it.
constexpr int kDpiByCode[4] = {300, 450, 600, 1200};
// Indexed by the y resolution code and counted in dot rows, which DensityRow subtracts from the
// row position: code 1 means 450 dpi and an offset of 246 rows.
constexpr int kTopOffsetByCode[4] = {126, 246, 378, 0};

constexpr std::uint8_t Code(CommandCode c) { return static_cast<std::uint8_t>(c); }

// A value 0..limit as a level text, anything above as "Undefiled".
std::string LevelOrUndefined(int value, int limit) {
  // Only the upper bound is tested, since the callers pass unsigned bytes. With a limit of 4, the
  // value 4 gives "Level 4" and 5 gives "Undefiled".
  return value <= limit ? LevelText(value) : LangString(kStrUndefiled);
}

std::string OnOffText(int value) {
  if (value == 0) return LangString(kStrOff);
  if (value == 1) return LangString(kStrOn);
  return LangString(kStrUndefiled);
}

// The job time as "%m/%d/%Y %H:%M" in local time; empty when the calendar
// cannot convert it.
std::string DateText(std::uint32_t unixSeconds) {
  const std::optional<std::tm> tm = platform::LocalCalendarTime(unixSeconds);
  char text[128];
  if (!tm || std::strftime(text, sizeof text, "%m/%d/%Y %H:%M", &*tm) == 0) return {};
  return text;
}

// Sum of the four big-endian 32-bit totals of a dot-count record, wrapping.
std::uint32_t SumOfDotTotals(std::span<const std::uint8_t> p) {
  // Unsigned arithmetic wraps modulo 2^32, so four totals of 0x40000000 add up to 0.
  return GetBE32(&p[0]) + GetBE32(&p[4]) + GetBE32(&p[8]) + GetBE32(&p[12]);
}

}  // namespace

// Expects the reader to stand just behind the record head. On success the handler or skip has
// consumed the whole payload, which leaves the reader at the next command.
int CVlpFile::DispatchRecord(VlpParseState& s, std::uint8_t code, std::uint16_t length) {
  using Handler = int (CVlpFile::*)(VlpParseState&, std::span<const std::uint8_t>);
  // Records of fixed length: the payload is read whole before the handler
  // runs. `shortCode` 0: a short payload is not checked.
  struct FixedRule {
    std::uint8_t code;
    // The two accepted lengths, not a range: driver settings may have 10 or 12 bytes, but not 11.
    // Records with a single valid length repeat it.
    std::uint8_t length, otherLength;
    Handler handler;
    int wrongCode;
    const char* wrongText;
    int shortCode;
    const char* shortText;
  };
  static constexpr FixedRule kFixedRules[] = {
      {Code(CommandCode::CmdResolution), 2, 2, &CVlpFile::OnResolution, kVlpIllegalResolution,
       "illegal resolution command", kVlpIncompleteResolution, "incomplete resolution command"},
      {Code(CommandCode::CmdPlaten), 9, 9, &CVlpFile::OnPlaten, kVlpIllegalPlaten, "illegal platen command",
       kVlpIncompletePlaten, "incomplete platen command"},
      {Code(CommandCode::CmdPrintCount), 2, 2, &CVlpFile::OnPrintCount, kVlpIllegalPrintCount,
       "illegal print count command", kVlpIncompletePrintCount, "incomplete print count command"},
      {Code(CommandCode::CmdHeadMoveMode), 1, 1, &CVlpFile::OnHeadMoveMode, kVlpIllegalHeadMoveMode,
       "illegal head move mode command", kVlpIncompleteHeadMoveMode, "incomplete head move mode command"},
      {Code(CommandCode::CmdLF), 2, 2, &CVlpFile::OnLineFeed, kVlpIllegalLineFeed, "illegal LF command",
       kVlpIncompleteLineFeed, "incomplete LF command"},
      {Code(CommandCode::CmdCompress), 1, 1, &CVlpFile::OnCompress, kVlpIllegalCompress,
       "illegal compress command", kVlpIncompleteCompress, "incomplete compress command"},
      {Code(CommandCode::CmdCRScan), 4, 4, &CVlpFile::OnCRScan, kVlpIllegalCRScan, "illegal CR scan command",
       kVlpIncompleteCRScan, "incomplete CR scan command"},
      {Code(CommandCode::CmdZeroRaster), 0, 0, &CVlpFile::OnZeroRaster, kVlpIllegalZeroRaster,
       "illegal zero raster command", 0, nullptr},
      {Code(CommandCode::CmdColorDotCount), 16, 16, &CVlpFile::OnColorDotCount, kVlpIllegalColorDotCount,
       "illegal dot count command", kVlpIncompleteColorDotCount, "incomplete dot count command"},
      {Code(CommandCode::CmdColorStart), 0, 4, &CVlpFile::OnColorStart, kVlpIllegalColorStart,
       "illegal graphics start command", 0, nullptr},
      {Code(CommandCode::CmdDriverSettings), 10, 12, &CVlpFile::OnDriverSettings, kVlpIllegalDriverSettings,
       "illegal driver settings command", kVlpIncompleteDriverSettings, "incomplete driver settings command"},
      {Code(CommandCode::CmdPrintMode), 4, 4, &CVlpFile::OnPrintMode, kVlpIllegalPrintMode,
       "illegal driver settings command", kVlpIncompletePrintMode, "incomplete driver settings command"},
      {Code(CommandCode::CmdWhiteStart), 4, 4, &CVlpFile::OnWhiteStart, kVlpIllegalWhiteStart,
       "illegal graphics start command", kVlpIncompleteWhiteStart, "incomplete dot count command"},
      {Code(CommandCode::CmdWhiteDotCount), 16, 16, &CVlpFile::OnWhiteDotCount, kVlpIllegalWhiteDotCount,
       "illegal dot count command", kVlpIncompleteWhiteDotCount, "incomplete dot count command"},
      {Code(CommandCode::CmdWhiteSettings), 12, 12, &CVlpFile::OnWhiteSettings, kVlpIllegalWhiteSettings,
       "illegal driver settings command", kVlpIncompleteWhiteSettings, "incomplete driver settings command"},
      {Code(CommandCode::CmdColorPosAdjust), 4, 4, &CVlpFile::OnColorPosAdjust, kVlpIllegalLineFeed,
       "illegal ColorPosAdjust command", kVlpIncompleteLineFeed, "incomplete ColorPosAdjust command"},
  };
  for (const FixedRule& rule : kFixedRules) {
    if (rule.code != code) continue;
    // Checked before the read, which also keeps `length` within the 16 bytes of `payload`. A new
    // rule with a longer record needs a larger array.
    if (length != rule.length && length != rule.otherLength) return Fail(s, rule.wrongCode, rule.wrongText);
    std::uint8_t payload[16] = {};
    const std::size_t got = s.file->Read(std::span(payload, length));
    // With a short code of 0 a cut-off payload still reaches the handler, its missing bytes being
    // zero.
    if (got < length && rule.shortCode != 0) return Fail(s, rule.shortCode, rule.shortText);
    // The span has the declared length, so a handler can tell the variants of a record apart by
    // `p.size()`.
    return (this->*rule.handler)(s, std::span<const std::uint8_t>(payload, length));
  }

  switch (static_cast<CommandCode>(code)) {
    case CommandCode::CmdMediaColor:
      return ReadTextRecord(s, length, fields_.mediaColorText, kVlpIncompleteMediaColor,
                            "incomplete media color command");
    case CommandCode::CmdJobComment:
      return ReadTextRecord(s, length, fields_.jobComment, kVlpIncompleteJobComment, "incomplete job comment");
    case CommandCode::CmdJobName:
      return ReadTextRecord(s, length, fields_.jobName, kVlpIncompleteJobName, "incomplete job name");
    case CommandCode::CmdPlatenName:
      return ReadTextRecord(s, length, fields_.platenName, kVlpIncompletePlatenName, "incomplete platen name");
    // Raster lengths are not checked here; the row decoders compare them with the line buffer and
    // with the data that is left.
    case CommandCode::CmdRasterK: return OnRasterRecord(s, kPlaneK, length);
    case CommandCode::CmdRasterY: return OnRasterRecord(s, kPlaneY, length);
    case CommandCode::CmdRasterC: return OnRasterRecord(s, kPlaneC, length);
    case CommandCode::CmdRasterM: return OnRasterRecord(s, kPlaneM, length);
    case CommandCode::CmdRasterW: return OnRasterRecord(s, kPlaneWhite, length);
    case CommandCode::CmdWhiteEnd: return OnWhiteEnd(s, length);
    case CommandCode::CmdHighlightStart: return OnHighlightStart(s, length);
    default: return SkipCommand(s, length);
  }
}

int CVlpFile::ReadTextRecord(VlpParseState& s, std::uint16_t length, std::string& field, int incompleteCode,
                             const char* incompleteText) {
  // Repeated records append, up to kMaxTextFieldBytes; bytes beyond are
  // read and dropped, so a file of endless texts cannot grow the field.
  const std::size_t old = field.size();
  // The inner minimum keeps the unsigned subtraction from wrapping when the field is already full.
  // A field 10 bytes short of the limit keeps 10 bytes of a 30-byte record and drops 20.
  const std::size_t kept = std::min<std::size_t>(length, kMaxTextFieldBytes - std::min(old, kMaxTextFieldBytes));
  field.resize(old + kept);
  std::size_t got = s.file->Read(std::span(reinterpret_cast<std::uint8_t*>(field.data() + old), kept));
  // The rest is dropped only if the kept part arrived whole; otherwise the data has already ended.
  if (got == kept) got += s.file->Drop(length - kept);
  // Every byte value is text; only the end of the file cuts a record short.
  if (got < length) {
    // Takes back the bytes just added, so a cut-off record leaves the field as it was.
    field.resize(old);
    return Fail(s, incompleteCode, incompleteText);
  }
  return 0;
}

int CVlpFile::OnWhiteEnd(VlpParseState& s, std::uint16_t length) {
  const int result = SkipCommand(s, length);
  // Cleared even when the payload was cut short. OnAtmarkCommand calls this during skipping too,
  // which is how a passed-over white layer comes to its end.
  fields_.skippingLayer = 0;
  return result;
}

int CVlpFile::OnHighlightStart(VlpParseState& s, std::uint16_t length) {
  // Counted before the payload is checked and whether or not the layer will be shown.
  ++rowDots_.highlightStarts;
  if (const int result = SkipCommand(s, length); result < 0) return result;
  // The counterpart of OnWhiteStart: with the highlight shown, the first white layer is skipped
  // and this one read; without it, the other way round.
  fields_.skippingLayer = fields_.showHighlight ? 0 : 1;
  return 0;
}

int CVlpFile::OnResolution(VlpParseState& s, std::span<const std::uint8_t> p) {
  int result = 0;
  // A bad x code does not return at once: the y code is still applied, and if that is bad as well,
  // its error is the one reported. Payload 1, 3 sets 450 by 1200 dpi and a top offset of 0.
  if (p[0] > 3) result = Fail(s, kVlpUndefinedResolutionX, "undefine resolution x command");
  else fields_.xDpi = kDpiByCode[p[0]];
  if (p[1] > 3) return Fail(s, kVlpUndefinedResolutionY, "undefine resolution y command");
  fields_.yDpi = kDpiByCode[p[1]];
  s.topOffset = kTopOffsetByCode[p[1]];
  return result;
}

int CVlpFile::OnPlaten(VlpParseState& s, std::span<const std::uint8_t> p) {
  switch (p[0]) {
    case 1:
      fields_.platenWidthInch = 14.0f, fields_.platenHeightInch = 16.0f;
      fields_.platenOffsetXInch = fields_.platenOffsetYInch = 0.0f;
      // Forgets the dots of an earlier custom platen, which AllocRasterBuffers would otherwise
      // prefer to the inches set here.
      platenWidthDots_ = platenHeightDots_ = -1;
      return 0;
    case 2:
      fields_.platenWidthInch = 10.0f, fields_.platenHeightInch = 12.0f;
      fields_.platenOffsetXInch = fields_.platenOffsetYInch = 2.0f;
      platenWidthDots_ = platenHeightDots_ = -1;
      return 0;
    case 0xFF: {
      // A custom platen gives its size and offsets in dots. They are converted with the resolution
      // in force now, so a later resolution record does not change these inches.
      const int width = GetBE16(p.data() + 1), height = GetBE16(p.data() + 3);
      // The preview and its rulers need at least one inch each way.
      if (width < fields_.xDpi || height < fields_.yDpi) return Fail(s, kVlpIllegalPlatenSize, "illegal platen size");
      fields_.platenWidthInch = static_cast<float>(width / fields_.xDpi);
      fields_.platenHeightInch = static_cast<float>(height / fields_.yDpi);
      fields_.platenOffsetXInch = static_cast<float>(GetBE16(p.data() + 5) / fields_.xDpi);
      fields_.platenOffsetYInch = static_cast<float>(GetBE16(p.data() + 7) / fields_.yDpi);
      // The buffers follow the size in dots, so platens of fractional
      // inches keep the whole width of their rows.
      platenWidthDots_ = width;
      // Used at the first layer start, which fixes the geometry for the whole job. A width of 4200
      // dots becomes (4200 + 31) / 32 * 4 + 8 = 536 preview pixels, and 4800 rows become 600.
      platenHeightDots_ = height;
      return 0;
    }
    default: return Fail(s, kVlpUndefinedPlaten, "undefine platen command");
  }
}

int CVlpFile::OnPrintCount(VlpParseState&, std::span<const std::uint8_t> p) {
  fields_.printCount = GetBE16(p.data());
  return 0;
}

int CVlpFile::OnHeadMoveMode(VlpParseState& s, std::span<const std::uint8_t> p) {
  if (p[0] > 1) return Fail(s, kVlpUndefinedHeadMoveMode, "undefine head move mode command");
  // In mode 0 OnCRScan ignores its records; in mode 1 OnLineFeed also steps through the queued
  // pairs.
  s.headMoveMode = p[0];
  return 0;
}

int CVlpFile::OnCompress(VlpParseState& s, std::span<const std::uint8_t> p) {
  if (p[0] != static_cast<std::uint8_t>(print_data::CompressValue::CompressNone) &&
      p[0] != static_cast<std::uint8_t>(print_data::CompressValue::CompressRunLength))
    return Fail(s, kVlpUndefinedCompress, "undefined compress command");
  // Holds for the current layer only, because each colour or white start sets it back to 5.
  // OnRasterRecord reads rows raw at 0 and run-length coded at any other value.
  s.compression = p[0];
  return 0;
}

int CVlpFile::OnColorDotCount(VlpParseState&, std::span<const std::uint8_t> p) {
  // The total as the job states it, kept apart from the dots TallyRow counts in the decoded rows.
  fields_.colorDotTotal = SumOfDotTotals(p);
  return 0;
}

int CVlpFile::OnWhiteDotCount(VlpParseState&, std::span<const std::uint8_t> p) {
  fields_.whiteDotTotal = SumOfDotTotals(p);
  return 0;
}

int CVlpFile::OnDriverSettings(VlpParseState&, std::span<const std::uint8_t> p) {
  // The 10-byte form of the record lacks these two bytes; taking them as 0 shows both settings as
  // off.
  const std::uint8_t colorMatching = p.size() > 10 ? p[10] : 0;
  const std::uint8_t multiPass = p.size() > 11 ? p[11] : 0;
  // The time is little-endian, unlike the 16-bit and 32-bit numbers of the other records.
  fields_.dateText = DateText(print_data::GetLE32(p.data()));
  // Byte 4 depends on the job kind: a vivid level up to 4 in the old layout, otherwise a contrast
  // level up to 40. Byte 9 is used only in the second case.
  if (fields_.jobKind == kJobOldLayout) {
    fields_.vividText = LevelOrUndefined(p[4], 4);
  } else {
    fields_.contrastText = LevelOrUndefined(p[4], 40);
    fields_.saturationText = LevelOrUndefined(p[9], 40);
  }
  // The scale is reversed: 0 shows as "Level 10" and 9 as "Level 1". Larger values are undefined,
  // so the level never falls below 1.
  fields_.inkVolumeText = p[5] <= 9 ? LevelText(10 - p[5]) : LangString(kStrUndefiled);
  fields_.doublePrinting = p[6] == 1;
  // One byte drives two settings that exclude each other, so the one that does not apply shows
  // "--". Only 0 turns both off.
  switch (p[6]) {
    case 0: fields_.doublePrintText = fields_.yellowBlackText = LangString(kStrOff); break;
    case 1:
      fields_.doublePrintText = LangString(kStrOn);
      fields_.yellowBlackText = "--";
      break;
    case 2:
      fields_.doublePrintText = "--";
      fields_.yellowBlackText = LangString(kStrOn);
      break;
    default: fields_.doublePrintText = fields_.yellowBlackText = LangString(kStrUndefiled); break;
  }
  fields_.colorMatchingText = OnOffText(colorMatching);
  if (colorMatching == 1) fields_.colorMatchingOn = 1;
  fields_.multiPassText = OnOffText(multiPass);
  return 0;
}

int CVlpFile::OnPrintMode(VlpParseState&, std::span<const std::uint8_t> p) {
  // Only bit 1 counts: 0x02 and 0x03 give on, 0x01 gives off.
  fields_.uniDirectionText = LangString((p[0] & 0x02) ? kStrOn : kStrOff);
  return 0;
}

int CVlpFile::OnWhiteSettings(VlpParseState&, std::span<const std::uint8_t> p) {
  // LoadFile passes this flag on to Render after the parse.
  if (p[0] != 0) fields_.noBlackInk = 1;
  // Apart from 6, the number is shown as it stands, with no upper limit.
  fields_.maskText = p[1] == 6 ? std::string("Complete") : LevelText(p[1]);
  // Just three exact values have a level of their own: bytes 01 2C are 300 and give "Level 2",
  // while 250 falls back to "Level 0".
  switch (GetBE16(&p[2])) {
    case 200: fields_.highlightText = LevelText(1); break;
    case 300: fields_.highlightText = LevelText(2); break;
    case 400: fields_.highlightText = LevelText(3); break;
    default: fields_.highlightText = LevelText(0); break;
  }
  if (p[4] != 0) {
    fields_.transparentColorOn = 1;
    // Byte 5 goes lowest, so 11 22 33 (hex) becomes 0x00332211. ParseJob hands the colour to the
    // caller if file colours were asked for.
    fields_.transparentColor = std::uint32_t{p[5]} | (std::uint32_t{p[6]} << 8) | (std::uint32_t{p[7]} << 16);
    fields_.tolerance = p[8];
  } else {
    // The old colour and tolerance stay behind, so test this flag before using the colour, as
    // ParseJob does.
    fields_.transparentColorOn = 0;
  }
  fields_.chokeText = LevelText(p[9]);
  return 0;
}

int CVlpFile::OnColorPosAdjust(VlpParseState& s, std::span<const std::uint8_t> p) {
  // Counted in dot rows and subtracted by DensityRow outside white layers. With row position 1046,
  // top offset 246 and a shift of 80, the preview row is 720 / 8 = 90 instead of 100.
  s.colorShift = GetBE16(p.data());
  return 0;
}

}  // namespace viewer
