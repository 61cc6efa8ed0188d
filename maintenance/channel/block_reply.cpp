// Reading one data-block frame with a short-lived reader.
#include "channel/block_reply.h"

#include <new>

#include "channel/reply_frame.h"

namespace maint {

bool CBlockReply::Read(ReplyByteReader& reader) {
  data_ = {};
  blockCode_ = secondValue_ = dataLength_ = checksum_ = 0;
  std::uint16_t frameLength = 0;
  if (!WaitFrame(reader, ReplyDataBlock) || !ReadU16(reader, &frameLength) || !ReadU32(reader, &blockCode_) ||
      !ReadU32(reader, &secondValue_) || !ReadU32(reader, &dataLength_))
    return false;
  if (frameLength < kBlockFrameExtraBytes || dataLength_ != frameLength - kBlockFrameExtraBytes) return false;
  try {
    data_.resize(dataLength_);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!ReadBytes(reader, data_) || !ReadU32(reader, &checksum_)) return false;
  SkipToBlockEnd(reader, dataLength_ + kFrameHeadBytes + kBlockFrameExtraBytes);
  return true;
}

}  // namespace maint
