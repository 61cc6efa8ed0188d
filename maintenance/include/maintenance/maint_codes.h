// Result codes of the maintenance tool's printer traffic, each named once.
//
// A reply read answers with a byte (1), a time-out (0) or a negative code;
// a reply parser with what the byte it took was.
#pragma once

#include <cstdint>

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

}  // namespace maint
