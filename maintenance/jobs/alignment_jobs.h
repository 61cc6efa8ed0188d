// CAdjustCmd: the jobs of the platen alignment: the check pattern, the
// printer's current X value (data block 0x8001) and the adjustment.
//
// Results are 0 or a JobCode. In demo mode the senders succeed without a
// spooler call and ReadCurrentX succeeds without giving a value.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "channel/block_reply.h"
#include "channel/printer_reader.h"

namespace maint {

// The pause between a block request and its reply.
inline constexpr std::uint32_t kBlockReplyWaitMs = 1000;

class CAdjustCmd {
 public:
  CAdjustCmd() = default;
  virtual ~CAdjustCmd() = default;

  // Service mode sends the service pattern (198) instead of 193.
  void SetServiceFlag(bool on) { service_ = on; }
  std::span<const std::uint8_t> LoadAlignmentPattern() const;
  // 0, kJobAlignmentPatternMissing or kJobAlignmentPatternNotSent.
  std::int32_t SendAlignmentPatternJob(std::string_view queue) const;

  // 0, kJobQueueNotOpened or kJobPrinterNotReady.
  static std::int32_t OpenAndCheck(CPrinterReader& reader, std::string_view queue);
  // The block sent as its own job on the open reader, then read back: 0,
  // kJobBlockRequestNotSent, kJobNoBlockReply or kJobWrongBlock.
  static std::int32_t ReadDataBlock(CPrinterReader& reader, std::uint32_t code, CBlockReply& reply);
  // The printer's current X value of a platen (block 0x8001, byte 54 left,
  // 55 right); `x` is left as it was in demo mode. A block too short to
  // hold the value is no valid reply.
  static std::int32_t ReadCurrentX(std::string_view queue, bool rightPlaten, std::int8_t* x);
  // The adjustment with the coded values (twice the number shown, negated);
  // 0 or kJobAdjustPosNotSent.
  static std::int32_t SendAdjustPosJob(std::string_view queue, bool rightPlaten, std::int8_t y, std::int8_t x);

 private:
  bool service_ = false;
};

}  // namespace maint
