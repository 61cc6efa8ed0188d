// Print-data writer: the job header records written at open.
#include <cstring>
#include <vector>

#include "platform/time/clock.h"
#include "print_data_format.h"
#include "print_data_writer.h"

namespace engine {

using print_data::CommandCode;
using print_data::PutBE16;
using print_data::PutRecordHead;

namespace {

// Keeps the last negative code of a sequence of steps.
void Keep(std::int32_t& result, std::int32_t code) {
  // The test lets a zero or positive result through without clearing an earlier failure: codes of
  // -3, 0 and -7 in turn leave -7.
  if (code < 0) result = code;
}

// The clock is read anew at each call, so the job start item and the driver settings record of one
// header can differ when the second changes between them.
std::uint32_t CurrentTime32() { return static_cast<std::uint32_t>(platform::UnixSeconds()); }

}  // namespace

// Colour only is tested first, so it wins over white only and ignores the highlight level. Every
// letter set other than 2 falls through to the second group: with both flags false and highlight
// level 3, set 2 gives 'i' and set 0 gives 'h'.
char SelectJobModeLetter(std::int32_t letterSet, bool colorOnly, bool whiteOnly, std::int32_t highlightLevel) {
  const bool highlight = highlightLevel != 0;
  if (letterSet == 2) {
    if (colorOnly) return 'E';
    if (whiteOnly) return highlight ? 'g' : 'G';
    return highlight ? 'i' : 'I';
  }
  if (colorOnly) return 'B';
  if (whiteOnly) return highlight ? 'f' : 'F';
  return highlight ? 'h' : 'H';
}

// `out` must not be null; it is filled only when both indices are good. A platen width of 1600 at
// x index 0 becomes 1600 * 600 / 100 = 9600 dots.
std::int32_t PlatenToDots(const ImgProcessJob& job, std::int32_t xIndex, std::int32_t yIndex, PlatenDots* out) {
  static constexpr std::uint32_t kXDpi[4] = {600, 450, 300, 1200};
  static constexpr std::uint32_t kYDpi[3] = {600, 450, 300};
  // The y index is tested first, so when both are bad the caller gets the y code.
  if (yIndex < 0 || yIndex > 2) return kWriterBadYResolution;
  if (xIndex < 0 || xIndex > 3) return kWriterBadXResolution;
  const std::uint32_t xDpi = kXDpi[xIndex], yDpi = kYDpi[yIndex];
  // 32-bit products (wrapping as the printer's own arithmetic does), then a
  // signed division truncating toward zero.
  auto scale = [](std::int32_t hundredths, std::uint32_t dpi) {
    // The cast back to signed must come before the division, or a negative offset would turn into
    // a huge positive one. An offset of -5 at 450 dpi gives -2250 / 100 = -22.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hundredths) * dpi) / 100;
  };
  out->width = scale(job.platenWidth, xDpi);
  out->height = scale(job.platenHeight, yDpi);
  out->offsetX = scale(job.platenOffsetX, xDpi);
  out->offsetY = scale(job.platenOffsetY, yDpi);
  return 0;
}

// The zeros go out through SendPiece and not SendRecord, so they get no checksum record and touch
// neither the byte sum nor the byte total. The debug copy is offered them even when the callback
// refuses the piece.
std::int32_t WritePreamble(PrintDataWriter& w, std::size_t zeroBytes) {
  const std::vector<std::uint8_t> zeros(zeroBytes, 0);
  const std::int32_t sent = SendPiece(w, zeros, 1, w.stream);
  AppendDebugCopy(w, zeros);
  return sent < 0 ? kWriterPreambleFailed : 0;
}

// The item starts with an escape byte and a tag instead of a record head, yet it goes through
// SendRecord and so is accounted like any record. The fields fill bytes 0 to 11, which
// kJobStartBytes has to cover.
std::int32_t WriteJobStart(PrintDataWriter& w, std::int32_t letterSet, bool colorOnly, bool whiteOnly,
                           std::int32_t highlightLevel, std::int32_t multiPass) {
  std::uint8_t item[print_data::kJobStartBytes];
  item[0] = print_data::kEscape;
  std::memcpy(item + 1, print_data::kJobStartTag, 4);
  item[5] = multiPass ? print_data::kJobTypeMultiPass : print_data::kJobTypePrint;
  item[6] = static_cast<std::uint8_t>(SelectJobModeLetter(letterSet, colorOnly, whiteOnly, highlightLevel));
  item[7] = 0;
  print_data::PutLE32(item + 8, CurrentTime32());
  return SendRecord(w, item, kWriterJobStartFailed);
}

// Both tables are indexed in the same order as the dpi tables of PlatenToDots, and the two pairs
// must stay in step. X index 3 (1200 dpi) with y index 0 (600 dpi) sends the codes 3 and 2.
std::int32_t WriteResolutionRecord(PrintDataWriter& w, std::int32_t xIndex, std::int32_t yIndex) {
  static constexpr std::uint8_t kXCode[4] = {2, 1, 0, 3};
  static constexpr std::uint8_t kYCode[3] = {2, 1, 0};
  // Both indices are checked before the tables are read and before anything is sent.
  if (yIndex < 0 || yIndex > 2) return kWriterBadYResolution;
  if (xIndex < 0 || xIndex > 3) return kWriterBadXResolution;
  std::uint8_t record[6];
  PutRecordHead(record, CommandCode::CmdResolution, 2);
  record[4] = kXCode[xIndex];
  record[5] = kYCode[yIndex];
  return SendRecord(w, record, kWriterResolutionFailed);
}

// The mode byte is a base value from the print mode with the direction bit added. Print mode 1 on
// the double print variant, unidirectional, gives 0x18 | 0x02 = 0x1A.
std::int32_t WritePrintModeRecord(PrintDataWriter& w, std::int32_t printMode, std::int32_t uniDirectional,
                                  std::int32_t multiPass) {
  std::uint8_t mode;
  switch (printMode) {
    case 0: mode = 0x00; break;
    case 1: mode = w.doublePrintVariant ? 0x18 : 0x08; break;
    case 2: mode = 0x01; break;
    default: return kWriterBadPrintMode;
  }
  if (uniDirectional) mode |= 0x02;
  std::uint8_t record[8];
  PutRecordHead(record, CommandCode::CmdPrintMode, 4);
  record[4] = mode;
  record[5] = 0;
  // Only the low byte of the number is stored, whereas the job start item just tests it for
  // non-zero.
  record[6] = static_cast<std::uint8_t>(multiPass);
  record[7] = 0;
  return SendRecord(w, record, kWriterPrintModeFailed);
}

// Jobs without multi-pass get no such record at all, which counts as success.
std::int32_t WriteColorPosAdjust(PrintDataWriter& w, std::int32_t multiPass) {
  if (!multiPass) return 0;
  std::uint8_t record[8] = {};
  PutRecordHead(record, CommandCode::CmdColorPosAdjust, 4);
  PutBE16(record + 4, 64);
  // This record never fails the header: a refused write is not accounted,
  // and its checksum record's failure is left to the records around it.
  if (SendPiece(w, record, 1, w.stream) >= 0) (void)AccountRecord(w, record);
  return 0;
}

// Contrast must be 0 to 40, ink volume 0 to 9 and print mode 0 to 2. The remaining arguments are
// not range-checked; apart from the settings flag, which becomes 0x20 or 0, they are cut to their
// low byte.
std::int32_t WriteDriverSettingsRecord(PrintDataWriter& w, std::int32_t contrast, std::int32_t inkVolume,
                                       std::int32_t printMode, std::int32_t settingsFlag,
                                       std::int32_t uniDirectional, std::int32_t saturation,
                                       std::int32_t multiPass) {
  // The unsigned casts turn a negative number into a very large one, so a single comparison
  // rejects both ends of each range.
  if (static_cast<std::uint32_t>(contrast) > 40 || static_cast<std::uint32_t>(inkVolume) > 9 ||
      static_cast<std::uint32_t>(printMode) > 2)
    return kWriterBadDriverSettings;
  std::uint8_t record[16];
  PutRecordHead(record, CommandCode::CmdDriverSettings, 12);
  // The time is stored little-endian, as in the job start item, unlike the big-endian numbers in
  // the other records.
  print_data::PutLE32(record + 4, CurrentTime32());
  record[8] = static_cast<std::uint8_t>(contrast);
  record[9] = static_cast<std::uint8_t>(inkVolume);
  record[10] = static_cast<std::uint8_t>(printMode);
  record[11] = settingsFlag ? 0x20 : 0x00;
  record[12] = static_cast<std::uint8_t>(uniDirectional);
  record[13] = static_cast<std::uint8_t>(saturation);
  record[14] = 1;  // colour matching by this engine
  record[15] = static_cast<std::uint8_t>(multiPass);
  return SendRecord(w, record, kWriterDriverSettingsFailed);
}

// A job without white sends nothing here and succeeds. Bytes 14 and 15 are not set below and stay
// zero from the initializer.
std::int32_t WriteWhiteSettingsRecord(PrintDataWriter& w, const WhiteSettings& white, std::int32_t keyColorOn,
                                      std::uint32_t keyColorRgb, std::int32_t keyColorRadius) {
  if (!white.whiteOn) return 0;
  std::uint8_t record[16] = {};
  PutRecordHead(record, CommandCode::CmdWhiteSettings, 12);
  // Only ink mode 1 is passed on as 1. Mode 3, which WriteJobHeader treats as white only, is sent
  // as 0 like the rest.
  record[4] = white.whiteInkMode == 1 ? 1 : 0;
  record[5] = static_cast<std::uint8_t>(white.maskLevel);
  PutBE16(record + 6, static_cast<std::uint32_t>(white.highlightLevel));
  record[8] = static_cast<std::uint8_t>(keyColorOn);
  // The key colour holds red in its lowest byte, so 0x00332211 is sent as 0x11, 0x22, 0x33.
  record[9] = static_cast<std::uint8_t>(keyColorRgb);        // red
  record[10] = static_cast<std::uint8_t>(keyColorRgb >> 8);  // green
  record[11] = static_cast<std::uint8_t>(keyColorRgb >> 16); // blue
  record[12] = static_cast<std::uint8_t>(keyColorRadius);
  record[13] = static_cast<std::uint8_t>(white.chokeWidthX);
  return SendRecord(w, record, kWriterWhiteSettingsFailed);
}

// A bad resolution index comes back from PlatenToDots before anything is sent. The record is 13
// bytes long and counts as 16 in the byte total.
std::int32_t WritePlatenRecord(PrintDataWriter& w, const ImgProcessJob& job, std::int32_t xIndex,
                               std::int32_t yIndex) {
  PlatenDots dots{};
  if (const std::int32_t code = PlatenToDots(job, xIndex, yIndex, &dots); code < 0) return code;
  std::uint8_t record[13];
  PutRecordHead(record, CommandCode::CmdPlaten, 9);
  record[4] = 0xFF;  // custom platen, sizes in dots
  PutBE16(record + 5, static_cast<std::uint32_t>(dots.width));
  PutBE16(record + 7, static_cast<std::uint32_t>(dots.height));
  PutBE16(record + 9, static_cast<std::uint32_t>(dots.offsetX));
  PutBE16(record + 11, static_cast<std::uint32_t>(dots.offsetY));
  return SendRecord(w, record, kWriterPlatenFailed);
}

// The code selects the length limit and the two failure codes; a code outside the table is refused
// with kWriterBadPlane. An empty text sends no record and returns 0.
std::int32_t WriteTextRecord(PrintDataWriter& w, std::uint8_t code, std::span<const char> field) {
  struct TextRule {
    std::uint8_t code;
    std::size_t limit;
    std::int32_t tooLong, textFailed;
  };
  static constexpr TextRule kRules[] = {
      {static_cast<std::uint8_t>(CommandCode::CmdJobComment), 17, kWriterCommentTooLong, kWriterCommentFailed},
      {static_cast<std::uint8_t>(CommandCode::CmdPlatenName), 32, kWriterPlatenNameTooLong, kWriterPlatenNameFailed},
      {static_cast<std::uint8_t>(CommandCode::CmdJobName), 64, kWriterJobNameTooLong, kWriterJobNameFailed},
  };
  const TextRule* rule = nullptr;
  for (const TextRule& r : kRules)
    if (r.code == code) rule = &r;
  if (!rule) return kWriterBadPlane;
  // The bounded search lets a text fill its field completely without a closing zero byte.
  const std::size_t n = strnlen(field.data(), field.size());
  if (n == 0) return 0;
  // The limit itself is allowed: a job comment of 17 bytes passes and one of 18 is refused before
  // its head goes out.
  if (n > rule->limit) return rule->tooLong;
  std::uint8_t head[4];
  PutRecordHead(head, static_cast<CommandCode>(code), n);
  const auto text = std::span(reinterpret_cast<const std::uint8_t*>(field.data()), n);
  // The head is sent as an incomplete piece so that padding comes only after the text. A refused
  // head reports the same code as an over-long text, so that code alone does not tell the two
  // apart.
  if (SendPiece(w, head, 0, w.stream) < 0) return rule->tooLong;
  if (SendPiece(w, text, 1, w.stream) < 0) return rule->textFailed;
  // Head and text are accounted as one record: 5 characters make 9 bytes, counted as 12.
  return AccountRecord(w, head, text);
}

// Counts above 999 are sent as 999; smaller ones are not checked and go out as given.
std::int32_t WritePrintCountRecord(PrintDataWriter& w, std::int32_t copies) {
  std::uint8_t record[6];
  PutRecordHead(record, CommandCode::CmdPrintCount, 2);
  PutBE16(record + 4, static_cast<std::uint32_t>(copies > 999 ? 999 : copies));
  return SendRecord(w, record, kWriterPrintCountFailed);
}

// The range of -8 to 8 is enforced although the value is not sent: a shift of 5 sends 0, while 9
// returns the error and sends nothing.
std::int32_t WriteBidiShiftRecord(PrintDataWriter& w, std::int32_t shift) {
  if (shift < -8 || shift > 8) return kWriterBadBidiShift;
  std::uint8_t record[5];
  PutRecordHead(record, CommandCode::CmdBidiShift, 1);
  record[4] = 0;  // the shift is applied to the rows; the printer is told 0
  return SendRecord(w, record, kWriterBidiShiftFailed);
}

std::int32_t WriteHeadMoveModeRecord(PrintDataWriter& w, std::int32_t mode) {
  if (mode != 0 && mode != 1) return kWriterBadHeadMoveMode;
  std::uint8_t record[5];
  PutRecordHead(record, CommandCode::CmdHeadMoveMode, 1);
  record[4] = static_cast<std::uint8_t>(mode);
  return SendRecord(w, record, kWriterHeadMoveModeFailed);
}

// Two records share one piece: an 8-byte white start at offset 0 and a 20-byte white end at offset
// 8. The piece bypasses SendRecord, so it is neither accounted nor added to the debug copy.
std::int32_t WriteEmptyWhiteSection(PrintDataWriter& w) {
  std::uint8_t section[28] = {};
  PutRecordHead(section, CommandCode::CmdWhiteStart, 4);
  section[4] = 1;
  PutRecordHead(section + 8, CommandCode::CmdWhiteEnd, 16);
  print_data::PutBE32(section + 12, 24);
  return SendPiece(w, section, 1, w.stream) < 0 ? kWriterEmptyWhiteSectionFailed : 0;
}

// Every step runs even after an earlier one failed, so a negative result does not mean that
// nothing was sent. A writer on a stream other than Main gets only the layer start and compress
// steps. Text, preamble and white section pieces bypass the record queue, so no queue may be set
// here or the records would change order.
std::int32_t WriteJobHeader(PrintDataWriter* w, const ImgProcessJob& job, const ImgProcessSettings& settings) {
  if (!w) return kWriterBadHeader;
  std::int32_t result = 0;
  const WhiteSettings& white = settings.white;
  // This has to come before the preamble, which is itself appended to the copy.
  if (job.debugCopy != 0) StartDebugCopy(*w);
  if (w->stream == static_cast<std::int32_t>(print_data::OutputStream::Main)) {
    Keep(result, WritePreamble(*w, print_data::kEnginePreambleBytes));
    // White only needs both the white flag and ink mode 3; with white off, colour only is true and
    // the highlight level has no effect on the letter.
    Keep(result, WriteJobStart(*w, job.jobLetterSet, white.whiteOn == 0, white.whiteOn && white.whiteInkMode == 3,
                               white.highlightLevel, job.multiPass));
    Keep(result, WriteResolutionRecord(*w, settings.xResolutionIndex, settings.yResolutionIndex));
    Keep(result, WritePrintModeRecord(*w, job.printMode, job.uniDirectional, job.multiPass));
    Keep(result, WriteColorPosAdjust(*w, job.multiPass));
    // The print mode here comes from the settings, while the print mode record above takes it from
    // the job; changing one does not change the other.
    Keep(result, WriteDriverSettingsRecord(*w, settings.improveLevel, settings.inkVolumeIndex, settings.printMode,
                                           job.settingsFlag, job.uniDirectional, settings.chromaLevel,
                                           job.multiPass));
    Keep(result, WriteWhiteSettingsRecord(*w, white, settings.keyColorOn, settings.keyColorRgb,
                                          settings.keyColorRadius));
    Keep(result, WritePlatenRecord(*w, job, settings.xResolutionIndex, settings.yResolutionIndex));
    Keep(result, WriteTextRecord(*w, static_cast<std::uint8_t>(CommandCode::CmdPlatenName), job.platenName));
    Keep(result, WritePrintCountRecord(*w, job.copies));
    Keep(result, WriteTextRecord(*w, static_cast<std::uint8_t>(CommandCode::CmdJobComment), job.jobComment));
    Keep(result, WriteTextRecord(*w, static_cast<std::uint8_t>(CommandCode::CmdJobName), job.documentName));
    Keep(result, WriteBidiShiftRecord(*w, job.bidiShift));
    Keep(result, WriteHeadMoveModeRecord(*w, job.headMoveMode));
  }
  if (w->kind == static_cast<std::int32_t>(print_data::LayerKind::Color) &&
      w->stream == static_cast<std::int32_t>(print_data::OutputStream::Main))
    Keep(result, WriteEmptyWhiteSection(*w));
  // The layer start resets the byte total and sum, so the job records above do not count towards
  // the layer. It must therefore stay after them and before the compress record, which does count.
  // A colour writer leaves this function with a total of 8 + 8 = 16 when both records are
  // accepted.
  Keep(result, WriteLayerStart(w, white.whiteMultiLevel));
  Keep(result, WriteCompressRecord(w, job.compression));
  return result;
}

}  // namespace engine
