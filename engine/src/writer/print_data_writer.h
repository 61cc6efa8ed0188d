// The print-data writer: the records of one layer of a print job.
//
// A PrintDataWriter writes items and records through the output callback
// and keeps the layer's running totals (byte total, byte sum, leading feed,
// whether a raster row was written, the byte limit). The session owns one
// per present layer. Every operation returns 0 or a negative code of the
// writer's block (WriterCode); a null writer gives the operation's own
// "bad writer" code. The engine never pads: the callback's owner appends
// zero bytes after every piece that completes a record.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "dot_table.h"
#include "engine_codes/writer_codes.h"
#include "k315imgprcs2.h"

namespace engine {

// Byte total above which a layer is reported as too large (kWriterLayerTooLarge
// at free).
inline constexpr std::uint32_t kLayerByteLimit = 51'840'000;

// The debug copy of the print data, under the common application data.
inline constexpr std::string_view kDebugCopyRelativePath = "\\Quorvex\\prndata.dat";

class DebugCopy;
class RecordQueue;

struct PrintDataWriterConfig {
  intptr_t user = 0;
  PrintDataWriteFn write = nullptr;
  std::int32_t debugCopy = 0;
  std::int32_t doublePrintVariant = 0;
  std::int32_t rowCountVariant = 0;
  std::int32_t stream = 0;    // OutputStream of the layer's records
  std::int32_t kind = 0;      // LayerKind: 0 colour, 1 white, 2 highlight
  std::int32_t multiPass = 0; // the job's multiPass for the colour writer, else 0
  DebugCopy* debugFile = nullptr;  // the session's copy (debug_copy.h); none: the records are not copied
};

struct PrintDataWriter {
  intptr_t user = 0;
  PrintDataWriteFn write = nullptr;
  std::int32_t sequence = 0;
  std::int32_t debugCopy = 0;
  std::int32_t doublePrintVariant = 0;
  std::int32_t rowCountVariant = 0;
  std::int32_t stream = 0;
  std::int32_t kind = 0;
  std::uint32_t byteSum = 0;
  std::int32_t leadingFeed = 0;
  std::uint32_t byteTotal = 0;
  std::int32_t beforeFirstRaster = 1;
  std::int32_t overflow = 0;
  std::int32_t multiPass = 0;
  DebugCopy* debugFile = nullptr;
  // While set, the pass records' pieces and debug-copy appends go into it
  // for the calling thread to replay (record_queue.h) instead of out.
  RecordQueue* queue = nullptr;
};

// A writer with zero totals.
std::unique_ptr<PrintDataWriter> CreatePrintDataWriter(const PrintDataWriterConfig& config);
// The writer's last word before it is freed: kWriterLayerTooLarge when its
// layer outgrew kLayerByteLimit, else 0.
[[nodiscard]] std::int32_t ClosePrintDataWriter(const PrintDataWriter& writer);

// Sends one piece on `stream`; the callback's result.
[[nodiscard]] std::int32_t SendPiece(PrintDataWriter& w, std::span<const std::uint8_t> bytes, std::int32_t complete,
                                     std::int32_t stream);
// Sends a whole record in one piece on the writer's stream and accounts it;
// `failCode` when the callback refuses it.
[[nodiscard]] std::int32_t SendRecord(PrintDataWriter& w, std::span<const std::uint8_t> record, std::int32_t failCode);

// Accounting after a record went to the callback (both pieces joined):
// debug copy and checksum record, byte sum and rounded byte total.
[[nodiscard]] std::int32_t AccountRecord(PrintDataWriter& w, std::span<const std::uint8_t> head,
                                         std::span<const std::uint8_t> payload = {});
[[nodiscard]] std::int32_t WriteRecordChecksum(PrintDataWriter& w, std::uint32_t wordSum);
void AppendDebugCopy(const PrintDataWriter& w, std::span<const std::uint8_t> head,
                     std::span<const std::uint8_t> payload = {});
// Starts the job's debug copy afresh; the previous file stays until the job
// ends well (debug_copy.h).
void StartDebugCopy(const PrintDataWriter& w);

// --- Job header (job_header.cpp) ---------------------------------------

char SelectJobModeLetter(std::int32_t letterSet, bool colorOnly, bool whiteOnly, std::int32_t highlightLevel);

struct PlatenDots {
  std::int32_t width, height, offsetX, offsetY;
};
// Platen numbers in 1/100 inch to dots: kWriterBadXResolution bad x index,
// kWriterBadYResolution bad y index.
[[nodiscard]] std::int32_t PlatenToDots(const ImgProcessJob& job, std::int32_t xIndex, std::int32_t yIndex,
                                        PlatenDots* out);

[[nodiscard]] std::int32_t WritePreamble(PrintDataWriter& w, std::size_t zeroBytes);
[[nodiscard]] std::int32_t WriteJobStart(PrintDataWriter& w, std::int32_t letterSet, bool colorOnly, bool whiteOnly,
                                         std::int32_t highlightLevel, std::int32_t multiPass);
[[nodiscard]] std::int32_t WriteResolutionRecord(PrintDataWriter& w, std::int32_t xIndex, std::int32_t yIndex);
[[nodiscard]] std::int32_t WritePrintModeRecord(PrintDataWriter& w, std::int32_t printMode, std::int32_t uniDirectional,
                                                std::int32_t multiPass);
[[nodiscard]] std::int32_t WriteColorPosAdjust(PrintDataWriter& w, std::int32_t multiPass);
[[nodiscard]] std::int32_t WriteDriverSettingsRecord(PrintDataWriter& w, std::int32_t contrast, std::int32_t inkVolume,
                                                     std::int32_t printMode, std::int32_t settingsFlag,
                                                     std::int32_t uniDirectional, std::int32_t saturation,
                                                     std::int32_t multiPass);
[[nodiscard]] std::int32_t WriteWhiteSettingsRecord(PrintDataWriter& w, const WhiteSettings& white,
                                                    std::int32_t keyColorOn, std::uint32_t keyColorRgb,
                                                    std::int32_t keyColorRadius);
[[nodiscard]] std::int32_t WritePlatenRecord(PrintDataWriter& w, const ImgProcessJob& job, std::int32_t xIndex,
                                             std::int32_t yIndex);
// Text records 6 (job comment), 52 (platen name), 34 (job name); the text
// ends at its first zero byte or at the end of the field.
[[nodiscard]] std::int32_t WriteTextRecord(PrintDataWriter& w, std::uint8_t code, std::span<const char> field);
[[nodiscard]] std::int32_t WritePrintCountRecord(PrintDataWriter& w, std::int32_t copies);
[[nodiscard]] std::int32_t WriteBidiShiftRecord(PrintDataWriter& w, std::int32_t shift);
[[nodiscard]] std::int32_t WriteHeadMoveModeRecord(PrintDataWriter& w, std::int32_t mode);
[[nodiscard]] std::int32_t WriteEmptyWhiteSection(PrintDataWriter& w);

// All seventeen header steps of one writer; the last negative code wins.
[[nodiscard]] std::int32_t WriteJobHeader(PrintDataWriter* w, const ImgProcessJob& job,
                                          const ImgProcessSettings& settings);

// --- Layer and pass records (print_data_writer.cpp) -----------------------

[[nodiscard]] std::int32_t WriteLayerStart(PrintDataWriter* w, std::int32_t multiLevel);
[[nodiscard]] std::int32_t WriteCompressRecord(PrintDataWriter* w, std::int32_t mode);
[[nodiscard]] std::int32_t WriteCRScan(PrintDataWriter* w, std::int32_t leftOffset, std::int32_t rightTrim);
[[nodiscard]] std::int32_t WriteLineFeed(PrintDataWriter* w, std::int32_t count);
[[nodiscard]] std::int32_t WriteScanDirection(PrintDataWriter* w, std::int32_t direction);
[[nodiscard]] std::int32_t WriteZeroRaster(PrintDataWriter* w);
// One nozzle row of plane 0..3; rows of a white or highlight writer without
// the multi-level flag use the white code.
[[nodiscard]] std::int32_t WriteRasterRecord(PrintDataWriter* w, std::span<const std::uint8_t> row, std::int32_t plane,
                                             std::int32_t multiLevel);
[[nodiscard]] std::int32_t WriteLayerEnd(PrintDataWriter* w);
[[nodiscard]] std::int32_t GetWriterTotals(const PrintDataWriter* w, std::uint32_t* byteTotal,
                                           std::int32_t* leadingFeed, std::uint32_t* byteSum);
[[nodiscard]] std::int32_t HadRaster(const PrintDataWriter* w);

// --- Page and job end (page_end_records.cpp) ------------------------------

[[nodiscard]] std::int32_t WriteSummedWhiteEnd(PrintDataWriter* highlight, std::uint32_t total, std::int32_t whiteFeed,
                                               std::int32_t highlightFeed, std::uint32_t sum);
[[nodiscard]] std::int32_t WriteHighlightStart(PrintDataWriter* w);
// The layer end records of the page; stops at the first negative code.
[[nodiscard]] std::int32_t EndLayers(PrintDataWriter* color, PrintDataWriter* white, PrintDataWriter* highlight,
                                     bool whiteOn, bool highlightOn);
[[nodiscard]] std::int32_t WriteColorDotCount(PrintDataWriter* w, std::span<const DotTable> colorTables);
[[nodiscard]] std::int32_t WriteWhiteDotCount(PrintDataWriter* w, std::span<const DotTable> whiteTables,
                                              std::span<const DotTable> highlightTables, bool multiLevel);
[[nodiscard]] std::int32_t WriteZeroWhiteDotCount(PrintDataWriter* w);
[[nodiscard]] std::int32_t WriteJobEnd(PrintDataWriter* color, const PrintDataWriter* white,
                                       const PrintDataWriter* highlight);
[[nodiscard]] std::int32_t SendEndOfStream(PrintDataWriter* w);

}  // namespace engine
