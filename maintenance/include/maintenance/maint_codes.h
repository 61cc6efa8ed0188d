// Result codes of the maintenance tool's printer traffic, each named once.
//
// Reply reads answer with a small positive or zero result and a few
// negative codes; the job operations answer 0 or one of the negative codes
// that the wizard pages turn into messages.
#pragma once

#include <cstdint>

namespace maint {

// One reply byte read from the printer.
enum ReadResult : std::int32_t {
  kReadByte = 1,          // a byte was handed out
  kReadTimeout = 0,       // no reply came within the tries (or the reader's read failed)
  kReadStatusError = -1,  // the printer reported a status error twice in one read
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

// Codes of the firing and alignment operations, shown by the wizard pages.
enum JobCode : std::int32_t {
  kJobOk = 0,
  kFiringPatternMissing = -1,
  kFiringPatternNotSent = -2,
  kFiringAdjustNotSent = -5,
  kAdjustPosNotSent = -10,
  kQueueNotOpened = -11,
  kAlignmentPatternMissing = -13,
  kAlignmentPatternNotSent = -14,
  kBlockRequestNotSent = -17,
  kNoBlockReply = -18,
  kBlockReplyWrong = -19,
  kPrinterNotReady = -70,
};

}  // namespace maint
