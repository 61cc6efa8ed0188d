// Writes seeds of the reply-frames fuzz target made by the simulated
// printer: the answers its replies hand out (reply_frames.h) for every kind
// of frame, whole and damaged, in the target's script form (a control byte,
// then for a reply a BE16 size and the bytes; control 1 a status error).
//
// Usage: maintenance_fuzz_seeds OUTPUT_FOLDER
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"
#include "reply_frames.h"

namespace {

using sim::Bytes;

// The answers of a reply as the target's script.
Bytes Script(const std::vector<Bytes>& pieces) {
  Bytes script;
  for (const Bytes& piece : pieces) {
    if (piece[0] == 1) {
      script.push_back(1);
      continue;
    }
    script.push_back(2);
    script.push_back(static_cast<std::uint8_t>(piece.size() >> 8));
    script.push_back(static_cast<std::uint8_t>(piece.size()));
    script.insert(script.end(), piece.begin(), piece.end());
  }
  return script;
}

Bytes Data(std::size_t n) {
  Bytes data(n);
  for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("usage: maintenance_fuzz_seeds OUTPUT_FOLDER\n");
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: maintenance_fuzz_seeds OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string log(1500, 'L');
  std::vector<Bytes> logFrames = sim::LogDataFrames(log);
  const Bytes block492 = sim::DataBlockFrame(0x0101, 2, Data(492));  // ends on a block boundary
  const Bytes block = sim::DataBlockFrame(0x0201, 0, Data(40));
  struct Seed {
    const char* name;
    std::vector<Bytes> frames;
    sim::ReplyDamage damage;
    int statusErrors;
  };
  const std::vector<Seed> seeds = {
      {"version", {sim::VersionFrame({1, 2, 3, 4})}, {}, 0},
      {"date", {sim::DateFrame({20, 26, 12, 17, 19, 30, 0, 0})}, {}, 1},
      {"log_version", {sim::LogVersionFrame({'P', 'X', '3', '1', '5', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}, {}, 0},
      {"log_data", logFrames, {}, 0},
      {"log_data_first_frame", {logFrames.front()}, {}, 0},
      {"block_on_boundary", {block492, block}, {}, 0},
      {"block_bad_length", {block}, {true, false, false}, 0},
      {"block_bad_sum", {block}, {false, true, false}, 2},
      {"block_short", {block492}, {false, false, true}, 0},
  };
  int failed = 0;
  for (const Seed& seed : seeds) {
    const Bytes script = Script(sim::ReplyPieces(seed.frames, seed.damage, seed.statusErrors));
    if (!platform::WriteWholeFile(folder + seed.name, script)) {
      std::fprintf(stderr, "maintenance_fuzz_seeds: cannot write %s%s\n", folder.c_str(), seed.name);
      failed = 1;
    }
  }
  // Fifteen blocks without a frame: the reader gives up waiting.
  std::vector<Bytes> noFrame(15, Bytes(4 + sim::kReplyBlockBytes, 0x5A));
  for (Bytes& piece : noFrame) std::memset(piece.data(), 0, 4);
  if (!platform::WriteWholeFile(folder + "no_frame", Script(noFrame))) {
    std::fprintf(stderr, "maintenance_fuzz_seeds: cannot write %sno_frame\n", folder.c_str());
    failed = 1;
  }
  return failed;
}
