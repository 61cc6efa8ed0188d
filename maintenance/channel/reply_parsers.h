// Byte-by-byte parsers of the fixed reply frames: version, date, log
// version and log data.
//
// Each takes the parse state of one reply (zeroed at its start), the next
// reply byte and its outputs, and returns a ParseResult. All share one head:
// state 0 waits for '@' (other bytes are ignored; '@' clears the length and
// the outputs), state 1 takes the type (another type goes back to 0), states
// 2 and 3 the BE16 length; from state 4 on, state 4 + i takes payload byte
// i. The length is checked at the first payload byte: a wrong one drops a
// version or date frame (that byte is ignored, the search for '@' starts
// again) and refuses a log-version or log-data frame.
#pragma once

#include <array>
#include <cstdint>

namespace maint {

struct FrameParseState {
  std::int32_t state = 0;
  std::uint32_t length = 0;  // payload length announced by the frame
};

// ReplyVersion: four BE32 numbers; kParseComplete after the 16th byte.
std::int32_t ParseVersionByte(FrameParseState& s, std::uint8_t byte, std::array<std::uint32_t, 4>& version);

// ReplyDate: 8 bytes kept unchanged; kParseComplete after the 8th.
std::int32_t ParseDateByte(FrameParseState& s, std::uint8_t byte, std::array<std::uint8_t, 8>& date);

// ReplyLogVersion: 16 bytes; kParseComplete after the 16th; kParseRefused
// (the state stays) for a length other than 16.
std::int32_t ParseLogVersionByte(FrameParseState& s, std::uint8_t byte, std::array<std::uint8_t, 16>& logVersion);

// The outputs of a log-data frame.
struct LogFrameFields {
  std::uint32_t sequence = 0;
  std::uint32_t dataLength = 0;  // log bytes at the start of the data area
  std::uint8_t lastFrame = 0;    // 1: the last frame of the log
};

// ReplyLogData (1020 payload bytes): kParseData for a log byte,
// kParseMore for any other byte, and for the frame's last byte
// kParseComplete (a log byte) or kParseFrameByte (not one). kParseRefused
// for a length other than 1020 (at the first payload byte, which still
// enters the sequence) and for a data length beyond the 1008-byte data area
// (at the byte that completes it): a frame never announces more log bytes
// than it carries.
std::int32_t ParseLogDataByte(FrameParseState& s, std::uint8_t byte, LogFrameFields& fields);

}  // namespace maint
