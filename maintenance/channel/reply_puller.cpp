// Pulling reply bytes with the retry rules of the channel and the reader.
#include "channel/reply_puller.h"

#include "platform/time/clock.h"

namespace maint {

// Hands out reply bytes one at a time, refilling a buffer from the printer value when it runs dry,
// and builds big-endian numbers, block skipping and frame search on top. The puller skips by its
// own running count, while the free functions work on any reader and are told how far the frame
// has got. The retry counters are local, so each byte starts with the full allowance.
std::int32_t ReplyPuller::ReadByte(std::uint8_t* out) {
  std::int32_t statusErrors = 0;
  std::int32_t emptyAnswers = 0;
  while (position_ >= fill_) {
    const ValueRead read = source_.ReadRawValue(buffer_);
    const RawReadPiece piece = ClassifyRawRead(read, buffer_);
    switch (piece.answer) {
      case RawAnswer::Reply:
        // The fill mark includes the status word: a 516-byte read leaves positions 4 to 515 to
        // hand out.
        fill_ = read.returned;
        position_ = kStatusBytes;
        // Goes back to the loop test without the sleep; a reply holds at least one byte, so the
        // loop ends there. The breaks below leave only the switch and do sleep.
        continue;
      case RawAnswer::StatusError:
        if (++statusErrors >= policy_.statusTries) return policy_.statusResult;
        break;
      case RawAnswer::Failed:
        if (!policy_.failedReadIsEmpty) return kReadTimeout;
        [[fallthrough]];
      case RawAnswer::Empty:
        // The last try returns before sleeping, so 15 tries mean 14 sleeps.
        if (++emptyAnswers >= policy_.emptyTries) return kReadTimeout;
        break;
    }
    platform::SleepMs(kRetrySleepMs);
  }
  *out = buffer_[position_++];
  ++consumed_;
  return kReadByte;
}

void ReplyPuller::ResetRead() {
  fill_ = 0;
  position_ = 0;
  consumed_ = 0;
}

std::int32_t ReplyPuller::SkipToBlockEnd() {
  const std::uint32_t used = consumed_ % kReplyBlockBytes;
  // On a block boundary nothing is read, yet the result is kReadTimeout, so that value alone does
  // not prove a failed read.
  if (used == 0) return kReadTimeout;
  std::int32_t result = kReadTimeout;
  std::uint8_t dropped = 0;
  // Runs from the saved offset because ReadByte advances the count: after 520 bytes the offset is
  // 8 and 504 are dropped.
  for (std::uint32_t i = used; i < kReplyBlockBytes; ++i)
    if ((result = ReadByte(&dropped)) != kReadByte) break;
  // The count restarts even when a read broke off early.
  consumed_ = 0;
  return result;
}

std::int32_t ReplyPuller::Drain() {
  std::uint8_t dropped = 0;
  std::int32_t result;
  while ((result = ReadByte(&dropped)) == kReadByte) {
  }
  return result;
}

std::int32_t ReadU16(ReplyByteReader& reader, std::uint16_t* out) {
  std::uint8_t b[2];
  if (!ReadBytes(reader, b)) return 0;
  *out = static_cast<std::uint16_t>((b[0] << 8) | b[1]);
  return 1;
}

std::int32_t ReadU32(ReplyByteReader& reader, std::uint32_t* out) {
  std::uint8_t b[4];
  if (!ReadBytes(reader, b)) return 0;
  *out = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
  return 1;
}

std::int32_t ReadBytes(ReplyByteReader& reader, std::span<std::uint8_t> out) {
  // Bytes stored before a failure stay in the output.
  for (std::uint8_t& b : out)
    if (reader.ReadByte(&b) != kReadByte) return 0;
  return 1;
}

void SkipToBlockEnd(ReplyByteReader& reader, std::uint32_t frameBytes) {
  // A data block of 100 bytes makes a frame of 120, so 392 bytes are dropped.
  const std::uint32_t used = frameBytes % kReplyBlockBytes;
  if (used == 0) return;
  std::uint8_t dropped = 0;
  for (std::uint32_t i = used; i < kReplyBlockBytes; ++i)
    if (reader.ReadByte(&dropped) != kReadByte) return;
}

std::int32_t WaitFrame(ReplyByteReader& reader, std::uint8_t type) {
  constexpr std::int32_t kAttempts = 15;
  for (std::int32_t attempt = 0; attempt < kAttempts; ++attempt) {
    std::uint8_t head[2];
    if (!ReadBytes(reader, head)) return 0;
    if (head[0] == kFrameMark && head[1] == type) return 1;
    // Two bytes of the block are gone, so 510 more bring the next attempt to a block start, where
    // a reply begins.
    SkipToBlockEnd(reader, 2);
    platform::SleepMs(kRetrySleepMs);
  }
  return 0;
}

}  // namespace maint
