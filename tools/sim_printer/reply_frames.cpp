// Reply frames and their pieces.
#include "reply_frames.h"

#include <algorithm>

#include "print_data_format.h"

namespace sim {
namespace {

// Builds typed reply frames in memory and cuts a list of them into the values a reader collects
// one at a time. The builders lay out a payload and hand it to Frame, which puts a four-byte
// header in front. ReplyPieces then damages copies as asked, joins them into one padded stream and
// slices that. Nothing is kept between calls. The header holds the payload length in 16 bits, so a
// payload has to stay below 65536 bytes.
Bytes Frame(std::uint8_t type, std::span<const std::uint8_t> payload) {
  Bytes f(4 + payload.size());
  f[0] = '@';
  f[1] = type;
  print_data::PutBE16(&f[2], static_cast<std::uint32_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), f.begin() + 4);
  return f;
}

}  // namespace

Bytes VersionFrame(const std::array<std::uint32_t, 4>& values) {
  std::uint8_t payload[16];
  for (int i = 0; i < 4; ++i) print_data::PutBE32(payload + 4 * i, values[static_cast<std::size_t>(i)]);
  return Frame(kReplyVersion, payload);
}

Bytes DateFrame(const std::array<std::uint8_t, 8>& date) { return Frame(kReplyDate, date); }

Bytes LogVersionFrame(const std::array<std::uint8_t, 16>& version) { return Frame(kReplyLogVersion, version); }

std::vector<Bytes> LogDataFrames(std::string_view log) {
  std::vector<Bytes> frames;
  std::uint32_t sequence = 0;
  // Runs at least once, so an empty log still yields a frame; 2500 bytes give frames of 1008, 1008
  // and 484 bytes.
  do {
    const std::size_t n = std::min(log.size(), kLogDataBytesPerFrame);
    // Full size even for a short last chunk, so each frame is 4 + 12 + 1008 = 1024 bytes; the
    // count at offset 4 tells data from zero fill.
    Bytes payload(12 + kLogDataBytesPerFrame, 0);
    print_data::PutBE32(&payload[0], sequence++);
    print_data::PutBE32(&payload[4], static_cast<std::uint32_t>(n));
    payload[8] = n == log.size() ? 1 : 0;
    std::copy(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(n), payload.begin() + 12);
    frames.push_back(Frame(kReplyLogData, payload));
    log.remove_prefix(n);
  } while (!log.empty());
  return frames;
}

Bytes DataBlockFrame(std::uint32_t code, std::uint32_t second, std::span<const std::uint8_t> data) {
  Bytes payload(12 + data.size() + 4);
  print_data::PutBE32(&payload[0], code);
  print_data::PutBE32(&payload[4], second);
  print_data::PutBE32(&payload[8], static_cast<std::uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), payload.begin() + 12);
  print_data::PutBE32(&payload[12 + data.size()], print_data::WordSum(data));
  return Frame(kReplyDataBlock, payload);
}

std::vector<Bytes> ReplyPieces(const std::vector<Bytes>& frames, const ReplyDamage& damage, int statusErrors) {
  std::vector<Bytes> pieces;
  for (int i = 0; i < statusErrors; ++i) pieces.push_back({1, 0, 0, 0});
  Bytes stream;
  // Taken by copy, so the damage never reaches the caller's frames.
  for (Bytes f : frames) {
    if (damage.badLength) print_data::PutBE16(&f[2], print_data::GetBE16(&f[2]) + 1u);
    if (damage.badSum && f[1] == kReplyDataBlock && f.size() >= 8) {
      const std::size_t sum = f.size() - 4;
      print_data::PutBE32(&f[sum], print_data::GetBE32(&f[sum]) + 1u);
    }
    if (damage.shortReply) {
      stream.insert(stream.end(), f.begin(), f.begin() + static_cast<std::ptrdiff_t>(f.size() / 2));
      break;
    }
    stream.insert(stream.end(), f.begin(), f.end());
    // Rounds up to whole blocks: 20 bytes become 512, while 1024 stay 1024.
    stream.resize((stream.size() + kReplyBlockBytes - 1) / kReplyBlockBytes * kReplyBlockBytes, 0);
  }
  for (std::size_t at = 0; at < stream.size(); at += kReplyBlockBytes) {
    // Smaller than a block only after a short reply, which is not padded: a 20-byte frame leaves
    // 10 bytes.
    const std::size_t n = std::min(kReplyBlockBytes, stream.size() - at);
    Bytes piece(4 + n, 0);
    std::copy(stream.begin() + static_cast<std::ptrdiff_t>(at), stream.begin() + static_cast<std::ptrdiff_t>(at + n),
              piece.begin() + 4);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace sim
