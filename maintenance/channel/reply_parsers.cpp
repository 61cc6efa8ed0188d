// The parsers of the version, date, log-version and log-data frames.
#include "channel/reply_parsers.h"

#include "channel/reply_frame.h"
#include "maintenance/maint_codes.h"

namespace maint {
namespace {

constexpr std::int32_t kPayloadState = 4;

// The shared head. True when `byte` is a payload byte (index in `*index`,
// below `payloadBytes`); false when the head took it (the result is then
// kParseMore). `clear` resets the parser's outputs when a frame starts. A
// state that no parser leaves behind starts the search again.
template <typename Clear>
bool TakeHead(FrameParseState& s, std::uint8_t byte, std::uint8_t type, std::uint32_t payloadBytes, Clear clear,
              std::uint32_t* index) {
  switch (s.state) {
    case 0:
      if (byte == kFrameMark) {
        s.length = 0;
        clear();
        s.state = 1;
      }
      return false;
    case 1:
      s.state = byte == type ? 2 : 0;
      return false;
    case 2:
    case 3:
      s.length = s.length * 256 + byte;
      ++s.state;
      return false;
    default:
      if (s.state < kPayloadState || static_cast<std::uint32_t>(s.state - kPayloadState) >= payloadBytes) {
        s.state = 0;
        return false;
      }
      *index = static_cast<std::uint32_t>(s.state - kPayloadState);
      return true;
  }
}

// Moves to the next payload byte, or back to the search when `index` was
// the last of `length`; kParseComplete then, else `more`.
std::int32_t Advance(FrameParseState& s, std::uint32_t index, std::uint32_t length, std::int32_t more) {
  if (index + 1 >= length) {
    s.state = 0;
    return kParseComplete;
  }
  ++s.state;
  return more;
}

}  // namespace

std::int32_t ParseVersionByte(FrameParseState& s, std::uint8_t byte, std::array<std::uint32_t, 4>& version) {
  std::uint32_t i = 0;
  if (!TakeHead(s, byte, ReplyVersion, kVersionPayloadBytes, [&] { version.fill(0); }, &i)) return kParseMore;
  if (i == 0 && s.length != kVersionPayloadBytes) {
    s.state = 0;
    return kParseMore;
  }
  version[i / 4] = (version[i / 4] << 8) | byte;
  return Advance(s, i, kVersionPayloadBytes, kParseMore);
}

std::int32_t ParseDateByte(FrameParseState& s, std::uint8_t byte, std::array<std::uint8_t, 8>& date) {
  std::uint32_t i = 0;
  if (!TakeHead(s, byte, ReplyDate, kDatePayloadBytes, [&] { date.fill(0); }, &i)) return kParseMore;
  if (i == 0 && s.length != kDatePayloadBytes) {
    s.state = 0;
    return kParseMore;
  }
  date[i] = byte;
  return Advance(s, i, kDatePayloadBytes, kParseMore);
}

std::int32_t ParseLogVersionByte(FrameParseState& s, std::uint8_t byte, std::array<std::uint8_t, 16>& logVersion) {
  std::uint32_t i = 0;
  if (!TakeHead(s, byte, ReplyLogVersion, kLogVersionPayloadBytes, [&] { logVersion.fill(0); }, &i)) return kParseMore;
  if (i == 0 && s.length != kLogVersionPayloadBytes) return kParseRefused;
  logVersion[i] = byte;
  return Advance(s, i, kLogVersionPayloadBytes, kParseMore);
}

std::int32_t ParseLogDataByte(FrameParseState& s, std::uint8_t byte, LogFrameFields& fields) {
  std::uint32_t i = 0;
  if (!TakeHead(s, byte, ReplyLogData, kLogDataPayloadBytes, [&] { fields = {}; }, &i)) return kParseMore;
  if (i < 4) {
    fields.sequence = (fields.sequence << 8) | byte;
    if (i == 0 && s.length != kLogDataPayloadBytes) return kParseRefused;
  } else if (i < 8) {
    fields.dataLength = (fields.dataLength << 8) | byte;
    if (i == 7 && fields.dataLength > kLogDataAreaBytes) {
      s.state = 0;  // the frame is given up
      return kParseRefused;
    }
  } else if (i == 8) {
    fields.lastFrame = byte;
  }
  if (i < kLogDataAreaOffset) return Advance(s, i, kLogDataPayloadBytes, kParseMore);
  const bool logByte = i - kLogDataAreaOffset < fields.dataLength;
  if (i + 1 >= kLogDataPayloadBytes) {
    s.state = 0;
    return logByte ? kParseComplete : kParseFrameByte;
  }
  ++s.state;
  return logByte ? kParseData : kParseMore;
}

}  // namespace maint
