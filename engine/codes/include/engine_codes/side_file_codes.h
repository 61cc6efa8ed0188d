// Result codes of the two side files: the layer file (key-colour mask) and
// the transparency records. Both families use the block -850..-881, with
// meanings of their own.
#pragma once

#include <cstdint>

#include "engine_codes/code_table.h"

// Lists the failures of the layer file and of the transparency records, reader codes from -851 and
// writer codes from -870 in both lists. The lists overlap on purpose, so a number alone does not
// tell which side file failed; it has to be looked up together with its family. A layer-file entry
// searches only the first list, and -851 becomes "-851 LayerReaderNotOpened (the layer file cannot
// be opened)". A session entry searches both, layer file first, and joins the matches with " or ".
#define PX_LAYER_FILE_CODES(X)                                                                           \
  X(kLayerReaderNotOpened, -851, "the layer file cannot be opened")                                      \
  X(kLayerReaderBadHeader, -852, "the layer file's header is short, or names a row no record can carry") \
  X(kLayerReaderLineSpan, -854, "the line does not fit the plane row it names")                          \
  X(kLayerReaderPastEnd, -855, "the layer file ends before this row")                                    \
  X(kLayerReaderRowLength, -856, "a mask row of another length than the file's rows")                    \
  X(kLayerReaderShortRow, -857, "the layer file ends inside a mask row")                                 \
  X(kLayerReaderBadRecord, -858, "a record of the layer file is neither a blank nor a mask row")         \
  X(kLayerReaderMissing, -859, "line without a layer-file reader")                                       \
  X(kLayerWriterNoRowMemory, -870, "a width no layer file can hold")                                     \
  X(kLayerWriterNotCreated, -871, "the layer file cannot be created")                                    \
  X(kLayerWriterHeaderFailed, -872, "the layer file's header was not written in full")                   \
  X(kLayerWriterNoMemory, -873, "no memory for the layer-file handle")                                   \
  X(kLayerWriterBadClose, -874, "close without a layer-file handle")                                     \
  X(kLayerWriterBandWidth, -875, "a band of another width than the layer file's")                        \
  X(kLayerWriterBadBand, -876, "band without a layer-file handle")                                       \
  X(kLayerWriterBlankNoFile, -877, "blank row without an open layer file")                               \
  X(kLayerWriterBlankFailed, -878, "a blank row, or the rows held back at close, not written in full")   \
  X(kLayerWriterMaskHeadFailed, -879, "a mask row's head was not written in full")                       \
  X(kLayerWriterMaskBitsFailed, -880, "a mask row's bits were not written in full")                      \
  X(kLayerWriterMaskNoFile, -881, "mask row without an open layer file")

// Much of this list runs parallel to the layer-file list, -873 being no memory and -874 a bad
// close in both, but the match is not complete: -858 is an unknown record there and short data
// here. Of the two lists only this one has -860, and only the other has -881, so those numbers do
// tell the side files apart. Transparency entries search the writer codes too, because their close
// can pass up a writer failure; a number added here should stay clear of that list, or its
// description becomes ambiguous.
#define PX_TRANSPARENCY_CODES(X)                                                                  \
  X(kTransReaderNotOpened, -851, "the transparency file cannot be opened")                        \
  X(kTransReaderBadHeader, -852, "the transparency file's header is short or wrong")              \
  X(kTransReaderLineSpan, -854, "the line does not fit the plane row it names")                   \
  X(kTransReaderBadRowHeader, -855, "a row header is short or wrong")                             \
  X(kTransReaderBadDataHead, -856, "a row's data head is short or wrong")                         \
  X(kTransReaderDataTooLong, -857, "a row's data is longer than its span")                        \
  X(kTransReaderShortData, -858, "the transparency file ends inside a row's data")                \
  X(kTransReaderBadRun, -859, "a row's run-length code does not fill its span, or no reader")     \
  X(kTransReaderWidth, -860, "a line of another width than the records'")                         \
  X(kTransWriterNoRowMemory, -870, "a width the records cannot hold (1..65531)")                  \
  X(kTransWriterNoSession, -871, "no session, or a session without a colour layer writer")        \
  X(kTransWriterHeaderFailed, -872, "the transparency header was refused")                        \
  X(kTransWriterNoMemory, -873, "no memory for the transparency handle")                          \
  X(kTransWriterBadClose, -874, "close without a transparency handle")                            \
  X(kTransWriterBandMismatch, -875, "a band of another width, or rows the records cannot number") \
  X(kTransWriterBadBand, -876, "band without a transparency handle")                              \
  X(kTransWriterRowHeaderNoWriter, -877, "row header without the session's writer")               \
  X(kTransWriterRowHeaderFailed, -878, "a row header was refused")                                \
  X(kTransWriterDataHeadFailed, -879, "a row's data head was refused")                            \
  X(kTransWriterDataFailed, -880, "a row's data was refused")

namespace engine {

// Unscoped, so the enumerators land directly in namespace engine and convert to std::int32_t
// without a cast. Both enums share that scope, which is why each name carries its Layer or Trans
// prefix: a plain reader or writer name used in both would not compile.
enum LayerFileCode : std::int32_t { PX_LAYER_FILE_CODES(PX_CODE_ENUMERATOR) };
// Equal numbers stay equal across the two enums: kTransReaderNotOpened and kLayerReaderNotOpened
// are both -851. A switch on a plain integer cannot have a case for each, and a comparison cannot
// tell them apart, so the caller has to know which file it was working on.
enum TransparencyCode : std::int32_t { PX_TRANSPARENCY_CODES(PX_CODE_ENUMERATOR) };

}  // namespace engine
