// Reading one data-block frame with a short-lived reader.
#include "channel/block_reply.h"

#include <algorithm>
#include <new>

#include "channel/reply_frame.h"

namespace maint {

bool CBlockReply::Read(ReplyByteReader& reader) {
  data_ = {};
  blockCode_ = secondValue_ = dataLength_ = checksum_ = 0;
  // The frame's own length is read past and believed in nothing: the data
  // length alone says how much data follows.
  std::uint16_t frameLength = 0;
  if (!WaitFrame(reader, ReplyDataBlock) || !ReadU16(reader, &frameLength) || !ReadU32(reader, &blockCode_) ||
      !ReadU32(reader, &secondValue_) || !ReadU32(reader, &dataLength_))
    return false;
  // The data grows a reply piece at a time as it arrives, so that a data
  // length the printer never sends allocates no more than it did send.
  try {
    while (data_.size() < dataLength_) {
      const std::size_t had = data_.size();
      data_.resize(had + std::min<std::size_t>(dataLength_ - had, kMaxReplyPiece));
      if (!ReadBytes(reader, std::span(data_).subspan(had))) {
        data_ = {};
        return false;
      }
    }
  } catch (const std::bad_alloc&) {
    data_ = {};
    return false;
  }
  if (!ReadU32(reader, &checksum_)) {
    data_ = {};
    return false;
  }
  // Counted modulo the block size, which also holds for a sum that wraps.
  SkipToBlockEnd(reader, dataLength_ + kFrameHeadBytes + kBlockFrameExtraBytes);
  return true;
}

}  // namespace maint
