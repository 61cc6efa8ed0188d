// Result codes of the print-data writer: its records, the job header, the
// page end and the job end.
//
// Most records have two codes: one for a missing writer and one for a
// write the output callback refused.
#pragma once

#include <cstdint>

#include "engine_codes/code_table.h"

// Gives each failure of the print-data writer its number, its constant and the text shown for it.
// Rows are sorted by number and not by record, so the codes of one record can lie far apart: a CR
// scan without a writer is -404, while a refused one is -471. A new code goes where its number
// falls. For example, -433 fits between -432 and -434, but appended after -499 it would fail the
// build, because TablesOrdered rejects a code that is not below the one before it. Where a text
// names two causes, as for -409 and -410, the number alone cannot separate them.
#define PX_WRITER_CODES(X)                                                                             \
  X(kWriterBadCompress, -402, "compress record without a writer")                                      \
  X(kWriterBadCRScan, -404, "CR scan without a writer")                                                \
  X(kWriterBadScanDirection, -405, "scan direction without a writer")                                  \
  X(kWriterBadDirectionValue, -406, "a scan direction other than 0 or 1")                              \
  X(kWriterBadZeroRaster, -407, "zero raster without a writer")                                        \
  X(kWriterBadRaster, -408, "raster row without a writer")                                             \
  X(kWriterBadPlane, -409, "a raster plane outside 0..3, or a text record of an unknown code")         \
  X(kWriterRasterFailed, -410, "a raster row was refused, or is longer than its length field")         \
  X(kWriterBadLineFeed, -411, "line feed without a writer")                                            \
  X(kWriterLineFeedFailed, -412, "the line feed record was refused")                                   \
  X(kWriterBadLayerEnd, -413, "layer end without a writer")                                            \
  X(kWriterJobStartFailed, -415, "the job start was refused")                                          \
  X(kWriterPreambleFailed, -416, "the preamble was refused")                                           \
  X(kWriterBadXResolution, -417, "an x resolution index outside 0..3")                                 \
  X(kWriterBadYResolution, -418, "a y resolution index outside 0..2")                                  \
  X(kWriterResolutionFailed, -419, "the resolution record was refused")                                \
  X(kWriterPlatenFailed, -423, "the platen record was refused")                                        \
  X(kWriterBadBidiShift, -425, "a bidirectional shift outside -8..8")                                  \
  X(kWriterBadHeadMoveMode, -426, "a head move mode other than 0 or 1")                                \
  X(kWriterHeadMoveModeFailed, -427, "the head move mode record was refused")                          \
  X(kWriterCompressFailed, -428, "the compress record (run-length or zlib) was refused")               \
  X(kWriterNoCompressFailed, -429, "the compress record (no compression) was refused")                 \
  X(kWriterBadColourDotCount, -430, "colour dot count without a writer or without its four tables")    \
  X(kWriterCommentTooLong, -431, "a job comment longer than 17 characters")                            \
  X(kWriterJobNameTooLong, -432, "a job name longer than 64 characters")                               \
  X(kWriterBadLayerStart, -434, "layer start without a writer")                                        \
  X(kWriterBadDriverSettings, -435, "contrast, ink volume or print mode out of range")                 \
  X(kWriterDriverSettingsFailed, -437, "the driver settings record was refused")                       \
  X(kWriterScanDirectionFailed, -440, "the scan direction record was refused")                         \
  X(kWriterBadPrintMode, -441, "a print mode outside 0..2")                                            \
  X(kWriterBadHeader, -442, "job header without a writer")                                             \
  X(kWriterPlatenNameTooLong, -443, "a platen name longer than 32 characters")                         \
  X(kWriterChecksumFailed, -444, "the checksum record was refused")                                    \
  X(kWriterBadDebugCopy, -445, "a debug copy setting other than 0 or 1: every accounted record fails") \
  X(kWriterPrintModeFailed, -452, "the print mode record was refused")                                 \
  X(kWriterBadJobEnd, -459, "job end without the colour writer")                                       \
  X(kWriterBadCompressMode, -460, "a compression mode outside 0..2")                                   \
  X(kWriterBadTotals, -461, "totals asked of no writer")                                               \
  X(kWriterSummedWhiteEndFailed, -462, "the summed white layer end was refused")                       \
  X(kWriterJobEndFailed, -470, "the job end was refused")                                              \
  X(kWriterCRScanFailed, -471, "the CR scan record was refused")                                       \
  X(kWriterZeroRasterFailed, -472, "the zero raster record was refused")                               \
  X(kWriterLayerStartFailed, -473, "the layer start was refused")                                      \
  X(kWriterLayerEndFailed, -474, "the layer end was refused")                                          \
  X(kWriterPrintCountFailed, -475, "the print count record was refused")                               \
  X(kWriterBidiShiftFailed, -476, "the bidirectional shift record was refused")                        \
  X(kWriterColourDotCountFailed, -477, "the colour dot count was refused")                             \
  X(kWriterCommentFailed, -478, "the job comment's text was refused")                                  \
  X(kWriterPlatenNameFailed, -479, "the platen name's text was refused")                               \
  X(kWriterJobNameFailed, -480, "the job name's text was refused")                                     \
  X(kWriterBadWhiteDotCount, -481, "white dot count without a writer or without its tables")           \
  X(kWriterWhiteDotCountFailed, -482, "the white dot count was refused")                               \
  X(kWriterBadEndOfStream, -483, "end of stream without a writer")                                     \
  X(kWriterEmptyWhiteSectionFailed, -484, "the empty white section was refused")                       \
  X(kWriterBadZeroWhiteDotCount, -485, "zero white dot count without a writer")                        \
  X(kWriterZeroWhiteDotCountFailed, -486, "the zero white dot count was refused")                      \
  X(kWriterWhiteSettingsFailed, -487, "the white settings record was refused")                         \
  X(kWriterHighlightStartFailed, -488, "the highlight start was refused")                              \
  X(kWriterBadHighlightStart, -489, "highlight start without a writer")                                \
  X(kWriterLayerTooLarge, -499, "a layer grew beyond 51,840,000 bytes (reported when its writer is freed)")

namespace engine {

// Holds failures only; zero and above mean success to DescribeEntryCode and have no enumerator
// here. These codes reach callers through two entry families, session and transparency. For the
// latter, -483 finds no row among the transparency codes, then matches here and gives "-483
// WriterBadEndOfStream (end of stream without a writer)". The constant's name without its first
// letter is part of that text, so renaming an enumerator also changes what is reported.
enum WriterCode : std::int32_t { PX_WRITER_CODES(PX_CODE_ENUMERATOR) };

}  // namespace engine
