// CBlockReply: a data block read by a short-lived reader after a block
// request sent as its own job.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "channel/reply_puller.h"

namespace maint {

class CBlockReply {
 public:
  CBlockReply() = default;
  virtual ~CBlockReply() = default;
  CBlockReply(const CBlockReply&) = delete;
  CBlockReply& operator=(const CBlockReply&) = delete;

  // Waits for a ReplyDataBlock frame and reads it whole by its data length
  // (the frame's length field is not compared with anything), then drops
  // the rest of its last 512-byte block. False when a read fails; the data
  // is held only as far as it arrived. The old data goes first.
  bool Read(ReplyByteReader& reader);

  std::span<const std::uint8_t> GetBlockData() const { return data_; }
  std::uint32_t GetCode() const { return blockCode_; }
  std::uint32_t GetChecksum() const { return checksum_; }
  std::uint32_t secondValue() const { return secondValue_; }

 private:
  std::vector<std::uint8_t> data_;
  std::uint32_t blockCode_ = 0;
  std::uint32_t secondValue_ = 0;
  std::uint32_t dataLength_ = 0;
  std::uint32_t checksum_ = 0;
};

}  // namespace maint
