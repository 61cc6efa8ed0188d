// Pulling the printer's reply byte by byte out of "KqLemRawReadTest".
//
// A ReplyPuller keeps the last piece read (status word included), hands out
// its bytes one at a time and reads the value again when they are used up,
// with the retry rules of its policy: the long-lived channel waits for up to
// 30 reads and forgives one status error per byte; a short-lived reader
// waits for 15 reads and gives up at the first error. Between reads it
// sleeps on the platform clock. The puller also counts the bytes handed out
// since the last reset, for the rule that every reply starts on a 512-byte
// block boundary.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "channel/raw_read_value.h"
#include "channel/reply_frame.h"
#include "maintenance/maint_codes.h"

namespace maint {

// Where the reads of "KqLemRawReadTest" come from: the spooler's
// printer-data value in the tool, scripted answers in tests.
class RawReadSource {
 public:
  virtual ~RawReadSource() = default;
  virtual ValueRead ReadRawValue(std::span<std::uint8_t> buffer) = 0;
};

// Anything that hands out reply bytes: ReadResult per byte.
class ReplyByteReader {
 public:
  virtual ~ReplyByteReader() = default;
  virtual std::int32_t ReadByte(std::uint8_t* out) = 0;
};

struct PullPolicy {
  std::int32_t emptyTries;    // empty answers allowed; the last of them ends in a time-out
  std::int32_t statusTries;   // the status error that ends the call (1: the first)
  std::int32_t statusResult;  // what the call then returns
  bool failedReadIsEmpty;     // a failed read counts as empty (else: a time-out at once)
};

inline constexpr PullPolicy kChannelPull{30, 2, kReadStatusError, true};
inline constexpr PullPolicy kReaderPull{15, 1, kReadTimeout, false};
inline constexpr std::uint32_t kRetrySleepMs = 200;

class ReplyPuller final : public ReplyByteReader {
 public:
  ReplyPuller(RawReadSource& source, const PullPolicy& policy) : source_(source), policy_(policy) {}

  std::int32_t ReadByte(std::uint8_t* out) override;

  // Forgets the buffered piece and the consumed count.
  void ResetRead();
  std::uint32_t consumed() const { return consumed_; }

  // Drops the rest of the 512-byte block in which the consumed count ends
  // and clears the count; nothing when it ends on a boundary. Returns the
  // last read's result, kReadTimeout when it made none.
  std::int32_t SkipToBlockEnd();

  // Reads until a read gives anything but a byte; that result.
  std::int32_t Drain();

 private:
  RawReadSource& source_;
  PullPolicy policy_;
  std::array<std::uint8_t, kRawReadBufferBytes> buffer_{};
  std::uint32_t fill_ = 0;      // bytes of the buffered read, status word included
  std::uint32_t position_ = 0;  // next byte to hand out
  std::uint32_t consumed_ = 0;
};

// Reads of a reader that knows nothing of block counts (the short-lived
// reader of one command job). Each returns 1 or, at the first failed byte, 0.
std::int32_t ReadU16(ReplyByteReader& reader, std::uint16_t* out);
std::int32_t ReadU32(ReplyByteReader& reader, std::uint32_t* out);
std::int32_t ReadBytes(ReplyByteReader& reader, std::span<std::uint8_t> out);

// Drops the rest of the 512-byte block after `frameBytes` bytes of a reply,
// stopping at the first failed read.
void SkipToBlockEnd(ReplyByteReader& reader, std::uint32_t frameBytes);

// Waits for a frame of `type`: up to 15 attempts of two bytes each ('@' and
// the type); a wrong pair drops the rest of its block and sleeps 200 ms.
// 1 when found, 0 otherwise.
std::int32_t WaitFrame(ReplyByteReader& reader, std::uint8_t type);

}  // namespace maint
