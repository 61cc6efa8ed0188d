// The printer's reply stream: the value that carries it and the frames in it.
//
// A read of the printer-data value "KqLemRawReadTest" returns at most 516
// bytes: a 4-byte status word (only byte 0 counts: 0 is good), then the
// next piece of the printer's reply, each piece handed out once. Replies are
// frames: '@', type, BE16 payload length, payload (numbers big-endian), and
// every reply starts at a 512-byte block boundary of the reply stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace maint {

inline constexpr const char* kReadyValueName = "KqLemCheck";
inline constexpr const char* kRawReadValueName = "KqLemRawReadTest";

inline constexpr std::size_t kReadyValueBytes = 4;
inline constexpr std::size_t kStatusBytes = 4;
inline constexpr std::size_t kMaxReplyPiece = 512;
inline constexpr std::size_t kRawReadBufferBytes = kStatusBytes + kMaxReplyPiece;  // 516
inline constexpr std::uint32_t kReplyBlockBytes = 512;

inline constexpr std::uint8_t kFrameMark = 0x40;  // '@'
inline constexpr std::size_t kFrameHeadBytes = 4;  // mark, type, BE16 length

enum ReplyType : std::uint8_t {
  ReplyVersion = 4,
  ReplyDate = 5,
  ReplyLogData = 6,
  ReplyDataBlock = 7,
  ReplyLogVersion = 10,
};

// Payload lengths of the fixed frames.
inline constexpr std::uint32_t kVersionPayloadBytes = 16;   // four BE32 numbers
inline constexpr std::uint32_t kDatePayloadBytes = 8;
inline constexpr std::uint32_t kLogVersionPayloadBytes = 16;
inline constexpr std::uint32_t kLogDataPayloadBytes = 1020;  // the frame fills two blocks

// ReplyLogData payload: BE32 sequence, BE32 data length, last-frame flag,
// three unused bytes, then the data area.
inline constexpr std::uint32_t kLogDataAreaOffset = 12;
inline constexpr std::uint32_t kLogDataAreaBytes = kLogDataPayloadBytes - kLogDataAreaOffset;  // 1008
static_assert(kFrameHeadBytes + kLogDataPayloadBytes == 2 * kReplyBlockBytes);

// ReplyDataBlock payload: BE32 block code, BE32 second value, BE32 data
// length n, n data bytes, BE32 word sum of the data.
inline constexpr std::uint32_t kBlockHeadBytes = 12;
inline constexpr std::uint32_t kBlockFrameExtraBytes = kBlockHeadBytes + 4;  // payload = n + 16
inline constexpr std::uint32_t kMaxBlockDataBytes = 0xFFFF - kBlockFrameExtraBytes;

}  // namespace maint
