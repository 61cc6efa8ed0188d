// Print-data writer: creation, accounting, debug copy, layer and pass records.
#include "print_data_writer.h"

#include <string>

#include "debug_copy.h"
#include "print_data_format.h"
#include "record_queue.h"

namespace engine {

using print_data::CommandCode;
using print_data::PutBE16;
using print_data::PutBE32;

// Goes straight to the callback, past the queue and the accounting. The stream is a parameter so
// that the page end records can go to Main from any writer. The size is passed as a signed 32-bit
// number, so a piece must stay below 2 GiB.
std::int32_t SendPiece(PrintDataWriter& w, std::span<const std::uint8_t> bytes, std::int32_t complete,
                       std::int32_t stream) {
  return w.write(bytes.data(), static_cast<std::int32_t>(bytes.size()), w.user, complete, stream, 0);
}

namespace {

// A piece of a record on the writer's stream: 0, or `refusal` when the
// callback refuses it; with a queue it is held back for the calling thread.
std::int32_t Send(PrintDataWriter& w, std::span<const std::uint8_t> bytes, std::int32_t complete,
                  std::int32_t refusal) {
  if (w.queue) {
    // The callback has not seen the piece yet, so success is returned and the refusal code travels
    // with the piece. The caller goes on to account the record as if it had been accepted.
    w.queue->addPiece(bytes, complete, w.stream, refusal);
    return 0;
  }
  return SendPiece(w, bytes, complete, w.stream) < 0 ? refusal : 0;
}

}  // namespace

// `failCode` must be negative, or a refusal would pass the test below as success. A refused record
// leaves totals, sequence and debug copy as they were; a negative code from the accounting means
// the record itself was already sent.
std::int32_t SendRecord(PrintDataWriter& w, std::span<const std::uint8_t> record, std::int32_t failCode) {
  if (const std::int32_t code = Send(w, record, 1, failCode); code < 0) return code;
  return AccountRecord(w, record);
}

// Members not copied here keep their defaults: no queue, zero totals and no raster seen yet. The
// debug file is only pointed to, so it must outlive the writer.
std::unique_ptr<PrintDataWriter> CreatePrintDataWriter(const PrintDataWriterConfig& config) {
  auto w = std::make_unique<PrintDataWriter>();
  w->user = config.user;
  w->write = config.write;
  w->debugCopy = config.debugCopy;
  w->doublePrintVariant = config.doublePrintVariant;
  w->rowCountVariant = config.rowCountVariant;
  w->stream = config.stream;
  w->kind = config.kind;
  w->multiPass = config.multiPass;
  w->debugFile = config.debugFile;
  return w;
}

// The flag is set by WriteLayerEnd, so the answer means something only after the layer was closed.
// Nothing is freed here.
std::int32_t ClosePrintDataWriter(const PrintDataWriter& writer) { return writer.overflow ? kWriterLayerTooLarge : 0; }

void AppendDebugCopy(const PrintDataWriter& w, std::span<const std::uint8_t> head,
                     std::span<const std::uint8_t> payload) {
  // Only the value 1 turns the copy on, and only when the session supplied a file. With a queue
  // set, the append is held back just like the pieces.
  if (w.debugCopy != 1 || !w.debugFile) return;
  if (w.queue)
    w.queue->addDebugRecord(head, payload);
  else
    w.debugFile->Append(head, payload);
}

void StartDebugCopy(const PrintDataWriter& w) {
  if (w.debugCopy == 1 && w.debugFile) w.debugFile->Start();
}

// The number is raised first, so the first record gets 1 and a refused one still uses up its
// number. The record goes through Send, since SendRecord would account it and call this function
// again without end; it therefore stays out of the layer's sum and total.
std::int32_t WriteRecordChecksum(PrintDataWriter& w, std::uint32_t wordSum) {
  if (w.debugCopy != 1) return kWriterBadDebugCopy;
  ++w.sequence;
  std::uint8_t record[12];
  PutRecordHead(record, CommandCode::CmdRecordChecksum, 8);
  PutBE32(record + 4, static_cast<std::uint32_t>(w.sequence));
  PutBE32(record + 8, wordSum);
  const std::int32_t sent = Send(w, record, 1, kWriterChecksumFailed);
  AppendDebugCopy(w, record);
  return sent;
}

// The copy receives the record first and its checksum record after it, matching the order on the
// stream. Sum and total grow even when the checksum record fails.
std::int32_t AccountRecord(PrintDataWriter& w, std::span<const std::uint8_t> head,
                           std::span<const std::uint8_t> payload) {
  std::int32_t result = 0;
  if (w.debugCopy != 0) {
    // A head of whole words leaves the word grid of the payload in place, so
    // the two sums add up to the sum of the joined record.
    const std::uint32_t wordSum = print_data::WordSum(head) + print_data::WordSum(payload);
    AppendDebugCopy(w, head, payload);
    result = WriteRecordChecksum(w, wordSum);
  }
  w.byteSum += print_data::ByteSum(head) + print_data::ByteSum(payload);
  // The total counts the padding that the callback's owner adds: a 4-byte head with a 10-byte row
  // is 14 bytes and counts as 16.
  w.byteTotal += print_data::RoundUpToFour(static_cast<std::uint32_t>(head.size() + payload.size()));
  return result;
}

std::int32_t WriteLayerStart(PrintDataWriter* w, std::int32_t multiLevel) {
  if (!w) return kWriterBadLayerStart;
  w->beforeFirstRaster = 1;
  w->leadingFeed = 0;
  w->byteTotal = 0;
  // Nothing is sent for a highlight layer here; EndLayers sends its start record once it is known
  // that the layer had raster rows.
  if (w->kind == static_cast<std::int32_t>(print_data::LayerKind::Highlight)) {
    w->byteSum = 0;
    return 0;
  }
  std::uint8_t record[8] = {};
  if (w->kind == static_cast<std::int32_t>(print_data::LayerKind::Color)) {
    PutRecordHead(record, CommandCode::CmdColorStart, 4);
  } else {
    PutRecordHead(record, CommandCode::CmdWhiteStart, 4);
    // The flag is inverted: 1 stands for a single level, 0 for multi-level.
    record[4] = multiLevel ? 0 : 1;
  }
  const std::int32_t result = SendRecord(*w, record, kWriterLayerStartFailed);
  w->byteSum = 0;  // the start record counts in the total, not in the sum
  return result;
}

// An unknown mode is refused before anything is sent.
std::int32_t WriteCompressRecord(PrintDataWriter* w, std::int32_t mode) {
  if (!w) return kWriterBadCompress;
  std::uint8_t value;
  switch (mode) {
    case 0: value = static_cast<std::uint8_t>(print_data::CompressValue::CompressNone); break;
    case 1: value = static_cast<std::uint8_t>(print_data::CompressValue::CompressRunLength); break;
    case 2: value = static_cast<std::uint8_t>(print_data::CompressValue::CompressZlib); break;
    default: return kWriterBadCompressMode;
  }
  std::uint8_t record[5];
  PutRecordHead(record, CommandCode::CmdCompress, 1);
  record[4] = value;
  return SendRecord(*w, record, value == 0 ? kWriterNoCompressFailed : kWriterCompressFailed);
}

std::int32_t WriteCRScan(PrintDataWriter* w, std::int32_t leftOffset, std::int32_t rightTrim) {
  if (!w) return kWriterBadCRScan;
  std::uint8_t record[8];
  PutRecordHead(record, CommandCode::CmdCRScan, 4);
  // The right trim comes first in the record, the reverse of the parameter order.
  PutBE16(record + 4, static_cast<std::uint32_t>(rightTrim));
  PutBE16(record + 6, static_cast<std::uint32_t>(leftOffset));
  return SendRecord(*w, record, kWriterCRScanFailed);
}

// A count of zero or less sends nothing and succeeds.
std::int32_t WriteLineFeed(PrintDataWriter* w, std::int32_t count) {
  if (!w) return kWriterBadLineFeed;
  if (count <= 0) return 0;
  // The leading feed adds up the real count, before the variant below changes the number sent.
  if (w->beforeFirstRaster) w->leadingFeed += count;
  std::int32_t sent = count;
  // On this variant a feed of 1 is sent as 0, 2 as 3 and 5 as 6.
  if (w->rowCountVariant) sent = count == 1 ? 0 : count + 1;
  std::uint8_t record[6];
  PutRecordHead(record, CommandCode::CmdLF, 2);
  PutBE16(record + 4, static_cast<std::uint32_t>(sent));
  return SendRecord(*w, record, kWriterLineFeedFailed);
}

std::int32_t WriteScanDirection(PrintDataWriter* w, std::int32_t direction) {
  if (!w) return kWriterBadScanDirection;
  if (direction != 0 && direction != 1) return kWriterBadDirectionValue;
  std::uint8_t record[5];
  PutRecordHead(record, CommandCode::CmdScanDirection, 1);
  // The record holds the opposite of the argument: direction 0 is sent as 1 and 1 as 0.
  record[4] = direction == 0 ? 1 : 0;
  return SendRecord(*w, record, kWriterScanDirectionFailed);
}

std::int32_t WriteZeroRaster(PrintDataWriter* w) {
  if (!w) return kWriterBadZeroRaster;
  // An empty row ends the leading feed too, and makes HadRaster report the layer as used.
  w->beforeFirstRaster = 0;
  std::uint8_t record[4];
  PutRecordHead(record, CommandCode::CmdZeroRaster, 0);
  return SendRecord(*w, record, kWriterZeroRasterFailed);
}

// The row goes out in two pieces, and both are accounted as one record only after the second was
// accepted. The plane must be 0 to 3 even when the white code replaces the plane's own.
std::int32_t WriteRasterRecord(PrintDataWriter* w, std::span<const std::uint8_t> row, std::int32_t plane,
                               std::int32_t multiLevel) {
  if (!w) return kWriterBadRaster;
  w->beforeFirstRaster = 0;
  static constexpr CommandCode kPlaneCodes[4] = {CommandCode::CmdRasterK, CommandCode::CmdRasterY,
                                                 CommandCode::CmdRasterC, CommandCode::CmdRasterM};
  if (plane < 0 || plane > 3) return kWriterBadPlane;
  CommandCode code = kPlaneCodes[plane];
  if (w->kind != static_cast<std::int32_t>(print_data::LayerKind::Color) && !multiLevel)
    code = CommandCode::CmdRasterW;
  // A row longer than the 16-bit length field cannot be framed.
  if (row.size() > 0xFFFF) return kWriterRasterFailed;
  std::uint8_t head[4];
  PutRecordHead(head, code, row.size());
  if (const std::int32_t sent = Send(*w, head, 0, kWriterRasterFailed); sent < 0) return sent;
  if (const std::int32_t sent = Send(*w, row, 1, kWriterRasterFailed); sent < 0) return sent;
  return AccountRecord(*w, head, row);
}

// The end record reports a total that includes itself, so its size is added before the field is
// filled. A colour layer at 16 bytes reports 16 + 16 = 32. SendRecord then accounts the record as
// well, so the totals read after this call are higher than the reported ones.
std::int32_t WriteLayerEnd(PrintDataWriter* w) {
  if (!w) return kWriterBadLayerEnd;
  const bool color = w->kind == static_cast<std::int32_t>(print_data::LayerKind::Color);
  // The white end is four bytes longer; they stay zero here and hold the highlight feed in
  // WriteSummedWhiteEnd.
  const std::size_t payload = color ? 12 : 16;
  std::uint8_t record[20] = {};
  PutRecordHead(record, color ? CommandCode::CmdColorEnd : CommandCode::CmdWhiteEnd, payload);
  w->byteTotal += print_data::RoundUpToFour(static_cast<std::uint32_t>(4 + payload));
  // A total exactly at the limit still passes. Going over it does not stop the end record;
  // ClosePrintDataWriter reports it later.
  if (w->byteTotal > kLayerByteLimit) w->overflow = 1;
  PutBE32(record + 4, w->byteTotal);
  PutBE32(record + 8, static_cast<std::uint32_t>(w->leadingFeed));
  PutBE32(record + 12, w->byteSum);
  return SendRecord(*w, std::span(record, 4 + payload), kWriterLayerEndFailed);
}

// Each output pointer may be null when the caller does not need that number.
std::int32_t GetWriterTotals(const PrintDataWriter* w, std::uint32_t* byteTotal, std::int32_t* leadingFeed,
                             std::uint32_t* byteSum) {
  if (!w) return kWriterBadTotals;
  if (byteTotal) *byteTotal = w->byteTotal;
  if (leadingFeed) *leadingFeed = w->leadingFeed;
  if (byteSum) *byteSum = w->byteSum;
  return 0;
}

// A null writer counts as a layer without rows, which lets WriteJobEnd pass absent layers.
std::int32_t HadRaster(const PrintDataWriter* w) { return w && w->beforeFirstRaster == 0 ? 1 : 0; }

}  // namespace engine
