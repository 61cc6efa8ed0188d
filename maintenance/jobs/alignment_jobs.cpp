// The alignment's jobs and the read of the current X value.
#include "jobs/alignment_jobs.h"

#include "app/maintenance_app.h"
#include "channel/printer_blocks.h"
#include "jobs/command_jobs.h"
#include "jobs/send_buffer.h"
#include "maintenance/maint_codes.h"
#include "patterns/check_patterns.h"
#include "platform/time/clock.h"
#include "print_data_format.h"

namespace maint {

std::span<const std::uint8_t> CAdjustCmd::LoadAlignmentPattern() const {
  return LoadCheckPatternResource(service_ ? kAlignmentPatternService : kAlignmentPattern);
}

// An empty pattern ends the call before a reader is made, so a missing resource and a failed send
// keep separate codes.
std::int32_t CAdjustCmd::SendAlignmentPatternJob(std::string_view queue) const {
  const std::span<const std::uint8_t> pattern = LoadAlignmentPattern();
  if (pattern.empty()) return kJobAlignmentPatternMissing;
  CPrinterReader reader;
  return reader.SendJob(queue, pattern, kAlignmentPatternDocument) ? 0 : kJobAlignmentPatternNotSent;
}

// Open has to come first, because the readiness check is made on the opened reader. A failure here
// does not close the reader; it stays with the caller.
std::int32_t CAdjustCmd::OpenAndCheck(CPrinterReader& reader, std::string_view queue) {
  if (!reader.Open(queue)) return kJobQueueNotOpened;
  if (!reader.IsReady()) return kJobPrinterNotReady;
  return 0;
}

std::int32_t CAdjustCmd::ReadDataBlock(CPrinterReader& reader, std::uint32_t code, CBlockReply& reply) {
  CBlockReadCmd request(code);
  // An incomplete request is not sent at all, and it gives the same code as a send that failed.
  if (!request.complete() || !SendDocument(reader, kBlockPacketDocument, request.bytes()))
    return kJobBlockRequestNotSent;
  platform::SleepMs(kBlockReplyWaitMs);
  if (!reply.Read(reader)) return kJobNoBlockReply;
  // The code check catches a block other than the one asked for, and the sum is taken over the
  // block data alone. Both failures share one result, so a caller cannot tell them apart.
  if (reply.GetCode() != code || print_data::WordSum(reply.GetBlockData()) != reply.GetChecksum())
    return kJobWrongBlock;
  return 0;
}

std::int32_t CAdjustCmd::ReadCurrentX(std::string_view queue, bool rightPlaten, std::int8_t* x) {
  // Success here does not mean that x was written, so the caller must give it a value beforehand.
  if (TheApp().IsDemo()) return 0;
  CPrinterReader reader;
  CBlockReply reply;
  if (const std::int32_t r = OpenAndCheck(reader, queue); r != 0) return r;
  if (const std::int32_t r = ReadDataBlock(reader, kBlockAlignment, reply); r != 0) return r;
  return CurrentXFromBlock(reply.GetBlockData(), rightPlaten, x) ? 0 : kJobNoBlockReply;
}

std::int32_t CAdjustCmd::SendAdjustPosJob(std::string_view queue, bool rightPlaten, std::int8_t y, std::int8_t x) {
  // Both values arrive already coded: a shown 3 comes in as -6.
  const auto job = MakeAdjustPosJob(rightPlaten, y, x);
  CPrinterReader reader;
  return reader.SendJob(queue, job, kAdjustPosDocument) ? 0 : kJobAdjustPosNotSent;
}

}  // namespace maint
