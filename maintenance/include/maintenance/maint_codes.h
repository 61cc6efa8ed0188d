// Result codes of the maintenance tool, each named once.
//
// A reply read answers with a byte (1), a time-out (0) or a negative code;
// a reply parser with what the byte it took was. The wizard's command jobs
// and the log collection each have their own family of codes: each row
// names the code, its number, the message string the tool shows for it
// (with the code appended) and what it means. The two families share
// numbers with different meanings.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace maint {

// One reply byte read from the printer.
enum ReadResult : std::int32_t {
  kReadByte = 1,          // a byte was handed out
  kReadTimeout = 0,       // no reply came within the tries (or the reader's read failed)
  kReadStatusError = -1,  // the printer reported a status error (the channel forgives one per byte)
  kReadNoMemory = -3,     // no memory for the reply buffer
  kReadNotOpen = -4,      // the channel is not open
};

// Codes of the reply parsers (one reply byte each).
enum ParseResult : std::int32_t {
  kParseMore = 0,        // a byte that is not kept; more to come
  kParseData = 1,        // a data byte (log data, block data)
  kParseComplete = 2,    // the frame is complete (for the log data: with a log byte)
  kParseFrameByte = 3,   // a frame byte outside the data (for the log data: the frame ends without one)
  kParseRefused = -1,    // the frame cannot be read; the caller gives up
};

// Message strings of the codes (string table identifiers).
inline constexpr std::uint16_t kStringInternalRestart = 103;  // internal error: restart the PC
inline constexpr std::uint16_t kStringCommunication = 104;    // communication error: check the connection
inline constexpr std::uint16_t kStringInternal = 105;         // internal error: contact the dealer
inline constexpr std::uint16_t kStringNoLogFile = 130;        // the log file cannot be made in that folder

// The command jobs of the firing and alignment pages, and the printer list.
#define PX_JOB_CODES(X)                                                                                   \
  X(kJobFiringPatternMissing, -1, 105, "the firing check pattern is missing from the program")           \
  X(kJobFiringPatternNotSent, -2, 104, "the firing check pattern did not reach the printer")             \
  X(kJobFiringAdjustNotSent, -5, 104, "the firing adjustment did not reach the printer")                 \
  X(kJobAdjustPosNotSent, -10, 104, "the alignment adjustment did not reach the printer")                \
  X(kJobQueueNotOpened, -11, 104, "the printer's queue cannot be opened")                                \
  X(kJobAlignmentPatternMissing, -13, 105, "the alignment check pattern is missing from the program")    \
  X(kJobAlignmentPatternNotSent, -14, 104, "the alignment check pattern did not reach the printer")      \
  X(kJobBlockRequestNotSent, -17, 104, "the data-block request did not reach the printer")               \
  X(kJobNoBlockReply, -18, 104, "no valid data-block reply came back")                                   \
  X(kJobWrongBlock, -19, 104, "the reply was another block, or its checksum is wrong")                   \
  X(kJobPrinterNotReady, -70, 104, "the printer is not ready")                                           \
  X(kJobNoEnumMemory, -157, 105, "no memory to list the printers")

// The log collection and the log file.
#define PX_COLLECT_CODES(X)                                                                               \
  X(kCollectNoChunkFile, -2, 130, "the log's working file cannot be made in the chosen folder")          \
  X(kCollectEndNotWritten, -3, 103, "the end of the log's working file was not written")                \
  X(kCollectHeaderNotWritten, -6, 103, "the customer, comment or computer chunk was not written")       \
  X(kCollectNotReadyToDrain, -7, 104, "the printer cannot be opened or is not ready")                    \
  X(kCollectNotReadyForBlocks, -10, 104, "the printer cannot be opened or is not ready")                 \
  X(kCollectNoDate, -11, 104, "the printer did not answer the date request")                             \
  X(kCollectDateNotWritten, -12, 103, "the date chunk was not written")                                  \
  X(kCollectNoVersion, -13, 104, "the printer did not answer the version request")                       \
  X(kCollectVersionNotWritten, -14, 103, "the version chunk was not written")                            \
  X(kCollectBlockNotWritten, -17, 103, "a data-block chunk was not written")                             \
  X(kCollectBlockRequestNotSent, -20, 104, "a data-block request did not reach the printer")             \
  X(kCollectNoBlockReply, -22, 104, "no data-block reply came back")                                     \
  X(kCollectWrongBlock, -23, 104, "the reply was another block, or no frame came")                       \
  X(kCollectBlockChecksum, -24, 104, "a data block's checksum is wrong")                                 \
  X(kCollectNotReadyForLog, -25, 104, "the printer cannot be opened or is not ready")                    \
  X(kCollectNoLogVersion, -26, 104, "the printer did not answer the log-version request")                \
  X(kCollectLogVersionNotWritten, -27, 103, "the log-version chunk was not written")                     \
  X(kCollectLogHeaderNotWritten, -28, 103, "a log chunk's header was not written")                       \
  X(kCollectLogNotRead, -29, 104, "the log data could not be read, or not written")                      \
  X(kCollectLogFillNotWritten, -30, 103, "the zero fill of a log chunk was not written")                 \
  X(kCollectLogLengthNotPatched, -31, 103, "a log chunk's length was not written")                       \
  X(kCollectCancelled, -40, 0, "the user cancelled the collection (no message)")                         \
  X(kCompressReadFailed, -51, 103, "the working file could not be read")                                 \
  X(kCompressWriteFailed, -52, 103, "the compressed stream could not be written")                        \
  X(kCompressCloseFailed, -53, 103, "the compressed stream could not be completed")                      \
  X(kCompressOpenGzipFailed, -54, 103, "the compressed stream's file cannot be made")                    \
  X(kCompressOpenChunkFailed, -55, 103, "the working file cannot be opened")                             \
  X(kWrapOpenGzipFailed, -57, 103, "the compressed stream cannot be opened")                             \
  X(kWrapOpenFinalFailed, -58, 103, "the log file cannot be made")                                       \
  X(kWrapReadFailed, -59, 103, "the compressed stream could not be read")                                \
  X(kWrapWriteFailed, -60, 103, "the log file could not be written")                                     \
  X(kWrapMagicNotWritten, -61, 103, "the log file's mark could not be written")                          \
  X(kWrapNotRenamed, -62, 103, "the finished log file could not be given its name")

#define PX_MAINT_CODE_ENUMERATOR(name, number, string, meaning) name = (number),

enum JobCode : std::int32_t { PX_JOB_CODES(PX_MAINT_CODE_ENUMERATOR) };
enum CollectCode : std::int32_t { PX_COLLECT_CODES(PX_MAINT_CODE_ENUMERATOR) };

struct MaintCodeRow {
  std::int32_t code;
  std::string_view name;  // the enumerator without its leading 'k'
  std::uint16_t message;  // string identifier; 0: nothing is shown
  std::string_view meaning;
};

std::span<const MaintCodeRow> JobCodes();
std::span<const MaintCodeRow> CollectCodes();
// The row of `code` in a family; nullptr when it has none.
const MaintCodeRow* FindMaintCode(std::span<const MaintCodeRow> family, std::int32_t code);

// The string the wizard sheet shows for a negative code: the command jobs'
// own, string 104 for the read codes, string 105 for any other.
std::uint16_t SheetMessageFor(std::int32_t code);
// The string the log page shows for a negative code: the collection's own,
// string 104 for a printer that is not ready, string 105 for any other.
std::uint16_t CollectMessageFor(std::int32_t code);

}  // namespace maint
