// The data-block frame parser and the channel's block read.
#include "channel/block_frame.h"

#include "channel/reply_frame.h"
#include "maintenance/maint_codes.h"

namespace maint {
namespace {

// States 0 to 3 take the mark, the type and the two length bytes. From here on, the state minus 4
// is the position in the block head.
constexpr std::int32_t kPayloadState = 4;

// Numbers arrive high byte first: 0x01 then 0x2C gives 0x012C, which is 300.
void ShiftIn(std::uint32_t& value, std::uint8_t byte) { value = (value << 8) | byte; }

}  // namespace

std::int32_t BlockFrameParser::ParseBlockByte(std::uint8_t byte) {
  switch (state_) {
    case 0:
      // The values are cleared at a new mark, not at the end of a frame, so GetBlockValues still
      // works after completion.
      if (byte == kFrameMark) {
        frameLength_ = 0;
        dataCount_ = 0;
        values_ = {};
        state_ = 1;
      }
      return kParseMore;
    case 1:
      state_ = byte == ReplyDataBlock ? 2 : 0;
      return kParseMore;
    case 2:
    case 3:
      ShiftIn(frameLength_, byte);
      ++state_;
      return kParseMore;
    default:
      break;
  }
  const auto i = static_cast<std::uint32_t>(state_ - kPayloadState);
  if (i < kBlockHeadBytes) {
    ShiftIn(i < 4 ? values_.blockCode : i < 8 ? values_.secondValue : values_.dataLength, byte);
    ++state_;
    return kParseFrameByte;
  }
  if (i == kBlockHeadBytes) {
    // The first test keeps the unsigned subtraction from wrapping. With 16 extra bytes, a frame
    // length of 20 needs a data length of 4.
    if (frameLength_ < kBlockFrameExtraBytes || values_.dataLength != frameLength_ - kBlockFrameExtraBytes) {
      state_ = 0;
      return kParseMore;
    }
    // Stepping past the check state makes the check run once per frame. The current byte is not
    // used up and goes on as data or checksum.
    state_ = kPayloadState + static_cast<std::int32_t>(kBlockHeadBytes) + 1;
  }
  // The state stands still during the data and dataCount_ does the counting. With a data length of
  // 0 the byte falls straight through to the checksum.
  if (dataCount_ < values_.dataLength) {
    ++dataCount_;
    return kParseData;
  }
  // The checksum: states past the head count its bytes.
  const auto sumIndex = static_cast<std::uint32_t>(state_ - kPayloadState) - (kBlockHeadBytes + 1);
  ShiftIn(values_.checksum, byte);
  // Indexes 0 to 3 are the four checksum bytes, and the last one ends the frame.
  if (sumIndex >= 3) {
    state_ = 0;
    return kParseComplete;
  }
  ++state_;
  return kParseFrameByte;
}

bool ReadBlockReply(ReplyByteReader& reader, std::vector<std::uint8_t>& frame, std::vector<std::uint8_t>& data,
                    std::uint32_t* blockCode, std::uint32_t* checksum) {
  BlockFrameParser parser;
  *blockCode = 0;
  *checksum = 0;
  frame.clear();
  data.clear();
  for (;;) {
    std::uint8_t byte = 0;
    const std::int32_t read = reader.ReadByte(&byte);
    if (read == kReadTimeout) return parser.searching();
    if (read != kReadByte) return false;
    const std::int32_t code = parser.ParseBlockByte(byte);
    // The parser is also searching right after a completed frame, so the code must be tested too,
    // or the finished block would be thrown away.
    if (parser.searching() && code != kParseComplete) {
      frame.clear();  // outside a frame, or the frame was dropped
      data.clear();
      continue;
    }
    if (code == kParseData) data.push_back(byte);
    // Data bytes go into both buffers, while the mark, type and length bytes return kParseMore and
    // stay out of the payload.
    if (code != kParseMore) frame.push_back(byte);
    if (code == kParseComplete) {
      *blockCode = parser.GetBlockValues().blockCode;
      *checksum = parser.GetBlockValues().checksum;
      return true;
    }
  }
}

}  // namespace maint
