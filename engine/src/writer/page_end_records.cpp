// Print-data writer: layer ends, dot totals, job end and end of stream.
#include <cstring>

#include "print_data_format.h"
#include "print_data_writer.h"

namespace engine {

using print_data::CommandCode;
using print_data::PutBE32;
using print_data::PutRecordHead;

namespace {

// Length and byte sum of the highlight start record, which the highlight
// writer does not account but the summed white end reports.
constexpr std::uint32_t kHighlightStartBytes = 8;
// The value is 132. Nothing derives it from the record, so it must be changed together with the
// bytes WriteHighlightStart builds.
constexpr std::uint32_t kHighlightStartByteSum = 0x40 + 64 + 4;

// A record that goes to stream 0, is copied to the debug file but is not
// accounted.
[[nodiscard]] std::int32_t SendUnaccounted(PrintDataWriter& w, std::span<const std::uint8_t> record,
                                           std::int32_t failCode, bool debugCopy) {
  // The stream is fixed to Main whatever stream the writer has. A refused record is still offered
  // to the debug copy when `debugCopy` is set.
  const std::int32_t sent = SendPiece(w, record, 1, static_cast<std::int32_t>(print_data::OutputStream::Main));
  if (debugCopy) AppendDebugCopy(w, record);
  return sent < 0 ? failCode : 0;
}

}  // namespace

// Closes white and highlight together with one record on the highlight writer's stream. The 20
// added to the total is this record's own size: 1500 bytes with a started highlight are reported
// as 1500 + 20 + 8 = 1528, and the sum grows by 132.
std::int32_t WriteSummedWhiteEnd(PrintDataWriter* highlight, std::uint32_t total, std::int32_t whiteFeed,
                                 std::int32_t highlightFeed, std::uint32_t sum) {
  if (!highlight) return kWriterBadLayerEnd;
  // This is read before SendRecord, which adds the end record to the same total and would make it
  // non-zero.
  const bool started = highlight->byteTotal != 0;
  std::uint8_t record[20];
  PutRecordHead(record, CommandCode::CmdWhiteEnd, 16);
  PutBE32(record + 4, total + 20 + (started ? kHighlightStartBytes : 0));
  PutBE32(record + 8, static_cast<std::uint32_t>(whiteFeed));
  PutBE32(record + 12, sum + (started ? kHighlightStartByteSum : 0));
  PutBE32(record + 16, static_cast<std::uint32_t>(highlightFeed));
  return SendRecord(*highlight, record, kWriterSummedWhiteEndFailed);
}

// The record also stays out of the debug copy.
std::int32_t WriteHighlightStart(PrintDataWriter* w) {
  if (!w) return kWriterBadHighlightStart;
  std::uint8_t record[8] = {};
  PutRecordHead(record, CommandCode::CmdHighlightStart, 4);
  return SendUnaccounted(*w, record, kWriterHighlightStartFailed, false);
}

// Colour is closed first. White gets its own end record only without highlight; otherwise its
// totals are merged with those of the highlight into a single end.
std::int32_t EndLayers(PrintDataWriter* color, PrintDataWriter* white, PrintDataWriter* highlight,
                       bool whiteOn, bool highlightOn) {
  if (const std::int32_t code = WriteLayerEnd(color); code < 0) return code;
  if (!whiteOn) return 0;
  if (!highlightOn) return WriteLayerEnd(white);
  std::uint32_t wt = 0, ws = 0, ht = 0, hs = 0;
  std::int32_t wf = 0, hf = 0;
  if (const std::int32_t code = GetWriterTotals(white, &wt, &wf, &ws); code < 0) return code;
  if (const std::int32_t code = GetWriterTotals(highlight, &ht, &hf, &hs); code < 0) return code;
  std::uint32_t total = wt, sum = ws;
  // A highlight layer without raster rows gets no start record and adds nothing to total and sum;
  // its leading feed is still reported.
  if (HadRaster(highlight)) {
    if (const std::int32_t code = WriteHighlightStart(highlight); code < 0) return code;
    total += ht;
    sum += hs;
  }
  return WriteSummedWhiteEnd(highlight, total, wf, hf, sum);
}

// At least four tables are needed, one per plane, and only their total entries are read.
std::int32_t WriteColorDotCount(PrintDataWriter* w, std::span<const DotTable> colorTables) {
  if (!w || colorTables.size() < 4) return kWriterBadColourDotCount;
  std::uint8_t record[20];
  PutRecordHead(record, CommandCode::CmdColorDotCount, 16);
  for (int plane = 0; plane < 4; ++plane) {
    std::uint32_t total = colorTables[static_cast<std::size_t>(plane)][kDotTotal];
    // The division drops a remainder: 1001 counted dots are reported as 500.
    if (w->multiPass) total /= 2;  // every row of a multi-pass job is scanned twice
    PutBE32(record + 4 + 4 * plane, total);
  }
  return SendUnaccounted(*w, record, kWriterColourDotCountFailed, true);
}

// With multi-level white each field has its own table; otherwise table 0 fills all four. The total
// of the first highlight table is added to every field, so 900 white and 100 highlight dots give
// 1000 four times.
std::int32_t WriteWhiteDotCount(PrintDataWriter* w, std::span<const DotTable> whiteTables,
                                std::span<const DotTable> highlightTables, bool multiLevel) {
  if (!w || whiteTables.empty() || (multiLevel && whiteTables.size() < 4)) return kWriterBadWhiteDotCount;
  std::uint8_t record[20];
  PutRecordHead(record, CommandCode::CmdWhiteDotCount, 16);
  const std::uint32_t extra = highlightTables.empty() ? 0 : highlightTables[0][kDotTotal];
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t total = whiteTables[multiLevel ? i : 0][kDotTotal];
    PutBE32(record + 4 + 4 * i, total + extra);
  }
  return SendUnaccounted(*w, record, kWriterWhiteDotCountFailed, true);
}

// Unlike the other dot counts, this one is not copied to the debug copy.
std::int32_t WriteZeroWhiteDotCount(PrintDataWriter* w) {
  if (!w) return kWriterBadZeroWhiteDotCount;
  std::uint8_t record[20] = {};
  PutRecordHead(record, CommandCode::CmdWhiteDotCount, 16);
  return SendUnaccounted(*w, record, kWriterZeroWhiteDotCountFailed, false);
}

// White and highlight may be null: HadRaster then returns 0 and the bit stays clear. The colour
// writer is required because it sends the item.
std::int32_t WriteJobEnd(PrintDataWriter* color, const PrintDataWriter* white, const PrintDataWriter* highlight) {
  if (!color) return kWriterBadJobEnd;
  std::uint8_t item[print_data::kJobEndBytes] = {};
  item[0] = print_data::kEscape;
  std::memcpy(item + 1, print_data::kJobEndTag, 4);
  std::uint8_t bits = 0;
  if (HadRaster(color)) bits |= print_data::kLayerBitColor;
  if (HadRaster(white)) bits |= print_data::kLayerBitWhite;
  if (HadRaster(highlight)) bits |= print_data::kLayerBitHighlight;
  item[5] = bits;
  return SendUnaccounted(*color, item, kWriterJobEndFailed, true);
}

std::int32_t SendEndOfStream(PrintDataWriter* w) {
  if (!w) return kWriterBadEndOfStream;
  // The callback is called directly because SendPiece always passes 0 as the last argument, and
  // the end of stream needs 1 there. No data goes along, and the writer's own stream is used.
  return w->write(nullptr, 0, w->user, 0, w->stream, 1);
}

}  // namespace engine
