// libFuzzer target: the printer's reply values and frames on any answers.
//
// The input is a script of "KqLemRawReadTest" answers. Each starts with a
// control byte: 0 mod 8 a failed read, 1 mod 8 a status error, otherwise a
// BE16 size claimed by the read (up to 65535, more than the buffer holds
// included) and the bytes it places (status word first; at most what the
// input still holds). The script is read by the channel's block read, the
// reader's CBlockReply, and every frame parser over the reply bytes; the
// channel then drains what is left and starts afresh, and every answer is
// also judged as the readiness check of a value judges it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "channel/block_frame.h"
#include "channel/block_reply.h"
#include "channel/printer_blocks.h"
#include "channel/raw_read_value.h"
#include "channel/reply_frame.h"
#include "channel/reply_parsers.h"
#include "channel/reply_puller.h"
#include "platform/time/clock.h"
#include "print_data_format.h"

namespace {

// Sleeps cost nothing.
class InstantClock final : public platform::Clock {
 public:
  std::int64_t UnixSeconds() override { return 1700000000; }
  std::uint64_t TickMs() override { return ms_; }
  void SleepMs(std::uint32_t ms) override { ms_ += ms; }

 private:
  std::uint64_t ms_ = 0;
};

struct Answer {
  bool ok;
  std::uint32_t claimed;
  std::span<const std::uint8_t> bytes;
};

std::vector<Answer> Script(std::span<const std::uint8_t> in) {
  std::vector<Answer> script;
  while (!in.empty()) {
    const std::uint8_t control = in[0];
    in = in.subspan(1);
    if (control % 8 == 0) {
      script.push_back({false, 0, {}});
    } else if (control % 8 == 1) {
      static constexpr std::uint8_t kStatus[4] = {1, 0, 0, 0};
      script.push_back({true, 4, kStatus});
    } else {
      if (in.size() < 2) break;
      const std::uint32_t claimed = print_data::GetBE16(in.data());
      in = in.subspan(2);
      const std::size_t n = std::min<std::size_t>(claimed, in.size());
      script.push_back({true, claimed, in.first(n)});
      in = in.subspan(n);
    }
  }
  return script;
}

class ScriptSource final : public maint::RawReadSource {
 public:
  explicit ScriptSource(const std::vector<Answer>& script) : script_(script) {}
  maint::ValueRead ReadRawValue(std::span<std::uint8_t> buffer) override {
    if (next_ >= script_.size()) return {true, 0};
    const Answer& a = script_[next_++];
    std::copy_n(a.bytes.begin(), std::min(a.bytes.size(), buffer.size()), buffer.begin());
    return {a.ok, a.claimed};
  }

 private:
  const std::vector<Answer>& script_;
  std::size_t next_ = 0;
};

void ParseAll(std::span<const std::uint8_t> reply) {
  maint::FrameParseState version, date, logVersion, logData;
  std::array<std::uint32_t, 4> versionOut{};
  std::array<std::uint8_t, 8> dateOut{};
  std::array<std::uint8_t, 16> logVersionOut{};
  maint::LogFrameFields fields;
  maint::BlockFrameParser block;
  for (std::uint8_t b : reply) {
    maint::ParseVersionByte(version, b, versionOut);
    maint::ParseDateByte(date, b, dateOut);
    if (maint::ParseLogVersionByte(logVersion, b, logVersionOut) == maint::kParseRefused) logVersion = {};
    if (maint::ParseLogDataByte(logData, b, fields) == maint::kParseRefused) logData = {};
    block.ParseBlockByte(b);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InstantClock clock;
  platform::SetClock(&clock);
  const std::vector<Answer> script = Script(std::span(data, size));

  {
    ScriptSource source(script);
    maint::ReplyPuller channel(source, maint::kChannelPull);
    std::vector<std::uint8_t> frame, blockData;
    std::uint32_t code = 0, checksum = 0;
    for (int reply = 0; reply < 4; ++reply) {
      if (!maint::ReadBlockReply(channel, frame, blockData, &code, &checksum)) break;
      std::int8_t x = 0;
      std::uint32_t serial = 0;
      maint::CurrentXFromBlock(blockData, true, &x);
      maint::SerialNumberFromBlock(blockData, &serial);
      if (code == 0) break;
      if (channel.SkipToBlockEnd() != maint::kReadByte) break;
    }
    const std::int32_t drained = channel.Drain();
    if (drained == maint::kReadByte) __builtin_trap();
    channel.ResetRead();
    if (channel.consumed() != 0) __builtin_trap();
  }
  // A value is ready when the read worked, returned no more than the buffer
  // holds and at least a status byte, and that byte is 0.
  for (const Answer& a : script) {
    std::array<std::uint8_t, maint::kRawReadBufferBytes> buffer{};
    std::copy_n(a.bytes.begin(), std::min(a.bytes.size(), buffer.size()), buffer.begin());
    const maint::ValueRead read{a.ok, a.claimed};
    const maint::RawAnswer answer = maint::ClassifyRawRead(read, buffer).answer;
    const bool ready = answer == maint::RawAnswer::Reply || (answer == maint::RawAnswer::Empty && a.claimed >= 1);
    if (maint::IsReadyValue(read, buffer) != ready) __builtin_trap();
  }
  {
    ScriptSource source(script);
    maint::ReplyPuller reader(source, maint::kReaderPull);
    maint::CBlockReply reply;
    reply.Read(reader);
  }
  std::vector<std::uint8_t> reply;
  for (const Answer& a : script)
    if (a.ok && a.claimed > 4 && a.bytes.size() > 4) reply.insert(reply.end(), a.bytes.begin() + 4, a.bytes.end());
  ParseAll(reply);
  return 0;
}
