// The printer's reply frames and how a reply is handed out: status word and
// at most 512 reply bytes per read of "KqLemRawReadTest".
//
// A frame is "@", its type, a BE16 payload length and the payload. Every
// frame starts on a 512-byte boundary of the reply: the reply is padded
// with zero bytes to the next boundary after each frame, so a log-data frame
// (1024 bytes) fills two blocks exactly.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kReplyBlockBytes = 512;
inline constexpr std::size_t kLogDataBytesPerFrame = 1008;

enum ReplyType : std::uint8_t {
  kReplyVersion = 4,
  kReplyDate = 5,
  kReplyLogData = 6,
  kReplyDataBlock = 7,
  kReplyLogVersion = 10,
};

Bytes VersionFrame(const std::array<std::uint32_t, 4>& values);
Bytes DateFrame(const std::array<std::uint8_t, 8>& date);
Bytes LogVersionFrame(const std::array<std::uint8_t, 16>& version);
// The frames of one side's log: 1008 data bytes each, numbered from 0, the
// last one flagged (a log of zero bytes is one empty, flagged frame).
std::vector<Bytes> LogDataFrames(std::string_view log);
// A data block: code, second value, data length, data, WordSum of the data.
Bytes DataBlockFrame(std::uint32_t code, std::uint32_t second, std::span<const std::uint8_t> data);

// What the faults do to a reply (sim_faults.h).
struct ReplyDamage {
  bool badLength = false;  // every frame's length says one byte more
  bool badSum = false;     // data-block checksums are off by one
  bool shortReply = false; // only the first half of the first frame is sent
};

// The values one reply hands out, in order: `statusErrors` answers with the
// status byte 1 and no data, then the frames (each padded to the next
// 512-byte boundary) in pieces of a 4-byte good status and 512 bytes.
std::vector<Bytes> ReplyPieces(const std::vector<Bytes>& frames, const ReplyDamage& damage, int statusErrors);

}  // namespace sim
