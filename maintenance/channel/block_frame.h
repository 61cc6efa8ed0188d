// The data-block reply: its byte-by-byte parser and the read of one block
// through the channel.
//
// A ReplyDataBlock frame carries, after its head, the block code, a second
// value, the data length n, n data bytes and the word sum of the data; its
// payload length is n + 16. The parser checks this at the byte after the
// 12-byte block head: a frame shorter than that head, or one whose data
// length disagrees with its length, is dropped (that byte is ignored) and
// the search for '@' starts again.
#pragma once

#include <cstdint>
#include <vector>

#include "channel/reply_puller.h"

namespace maint {

struct BlockValues {
  std::uint32_t blockCode = 0;
  std::uint32_t secondValue = 0;
  std::uint32_t dataLength = 0;
  std::uint32_t checksum = 0;
};

class BlockFrameParser {
 public:
  void ResetBlockParser() { *this = BlockFrameParser(); }

  // kParseMore (a byte outside any frame, the frame head, or a dropped
  // frame's byte), kParseData (a data byte), kParseFrameByte (block head
  // and the first three checksum bytes), kParseComplete (the frame's last
  // byte).
  std::int32_t ParseBlockByte(std::uint8_t byte);

  // The values of the frame just completed.
  const BlockValues& GetBlockValues() const { return values_; }

  // Between frames: searching for '@'.
  bool searching() const { return state_ == 0; }

 private:
  std::int32_t state_ = 0;
  std::uint32_t frameLength_ = 0;
  std::uint32_t dataCount_ = 0;
  BlockValues values_;
};

// One block reply read through `reader` (the channel): the payload of the
// frame (block code, second value, data length, data, checksum) into
// `frame`, the data into `data`. True when the frame completed, with its
// block code and checksum; true with block code 0 when the reply timed out
// before any frame began (the caller's code check then fails). False for
// any other read failure, and for a time-out inside a frame. Bytes of a
// dropped frame are discarded, never joined to the next frame's.
bool ReadBlockReply(ReplyByteReader& reader, std::vector<std::uint8_t>& frame, std::vector<std::uint8_t>& data,
                    std::uint32_t* blockCode, std::uint32_t* checksum);

}  // namespace maint
