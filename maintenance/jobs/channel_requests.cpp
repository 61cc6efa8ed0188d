// The requests the log collection sends on the channel, and the replies of
// the date, the version and the log version.
#include "channel/printer_channel.h"
#include "channel/reply_parsers.h"
#include "jobs/command_jobs.h"
#include "platform/time/clock.h"

namespace maint {

bool CPrinterChannel::SendDateRequest() { return SendJob(MakeDateRequestJob()); }
bool CPrinterChannel::SendVersionRequest() { return SendJob(MakeVersionRequestJob()); }
bool CPrinterChannel::SendLogVersionRequest() { return SendJob(MakeLogVersionRequestJob()); }
bool CPrinterChannel::SendLogDataRequest(bool left) { return SendJob(MakeLogDataRequestJob(left)); }
bool CPrinterChannel::SendBlockRequest(std::uint32_t blockCode, bool left) {
  return SendJob(MakeBlockRequestJob(blockCode, left));
}

namespace {

// Feeds reply bytes to `parse` until it completes the frame (true) or a
// read or the parser fails (false); then drops the rest of the block.
template <typename Parse>
bool ReadFrame(CPrinterChannel& channel, Parse parse) {
  FrameParseState state;
  for (;;) {
    std::uint8_t byte = 0;
    if (channel.ReadByte(&byte) != kReadByte) return false;
    const std::int32_t result = parse(state, byte);
    if (result == kParseRefused) return false;
    if (result == kParseComplete) break;
  }
  channel.SkipToBlockEnd();
  return true;
}

}  // namespace

bool CPrinterChannel::RequestDate(std::array<std::uint8_t, 8>& date) {
  if (!SendDateRequest()) return false;
  platform::SleepMs(kChannelWaitMs);
  ResetRead();
  return ReadFrame(*this, [&](FrameParseState& s, std::uint8_t b) { return ParseDateByte(s, b, date); });
}

bool CPrinterChannel::RequestVersion(std::array<std::uint32_t, 4>& version) {
  if (!SendVersionRequest()) return false;
  platform::SleepMs(kChannelWaitMs);
  ResetRead();
  return ReadFrame(*this, [&](FrameParseState& s, std::uint8_t b) { return ParseVersionByte(s, b, version); });
}

bool CPrinterChannel::RequestLogVersion(std::string& text) {
  if (!SendLogVersionRequest()) return false;
  ResetRead();
  platform::SleepMs(kChannelWaitMs);
  platform::SleepMs(kChannelWaitMs);
  std::array<std::uint8_t, 16> logVersion{};
  if (!ReadFrame(*this, [&](FrameParseState& s, std::uint8_t b) { return ParseLogVersionByte(s, b, logVersion); }))
    return false;
  text.assign(logVersion.begin(), logVersion.begin() + 4);
  return true;
}

}  // namespace maint
