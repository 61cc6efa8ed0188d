// The state of the simulated printer and what command jobs do to it.
//
// A fresh printer (docs/sim-printer.md): every firing value 0, alignment X
// and Y 0 on both platens, its clock at 2000-01-01 00:00:00 UTC and running,
// version 1.0.3.15, log version "LV01", serial number 31500001, and a log of
// one line per side.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command_job.h"
#include "reply_frames.h"

namespace sim {

inline constexpr std::int64_t kFreshClock = 946684800;  // 2000-01-01 00:00:00 UTC
inline constexpr std::uint32_t kFreshSerial = 31500001;
inline constexpr std::array<std::uint32_t, 4> kFreshVersion = {1, 0, 3, 15};
inline constexpr std::size_t kBlockDataBytes = 64;
inline constexpr std::size_t kMaxLogBytes = 64 * 1024;  // per side; the oldest lines go first

enum Side : int { kLeft = 0, kRight = 1 };
enum HeadKind : int { kColourHeads = 0, kWhiteHeads = 1 };

// What one command of a job did, for the job log.
struct CommandEffect {
  std::uint8_t code = 0;
  std::string text;
};

class PrinterModel {
 public:
  PrinterModel();

  // Applies a command job at `tickMs` (monotonic); returns the reply frames
  // in order and says what each command did.
  std::vector<Bytes> Apply(const CommandJob& job, std::uint64_t tickMs, std::vector<CommandEffect>& effects);

  // The data of a printer data block, nothing for a code it does not have.
  std::optional<Bytes> Block(std::uint32_t code) const;
  // The printer's clock (seconds since 1970) at `tickMs`.
  std::int64_t Clock(std::uint64_t tickMs) const;
  std::array<std::uint8_t, 8> DateBytes(std::uint64_t tickMs) const;

  // A line in both sides' logs (or one side's), stamped with the clock.
  void Log(std::uint64_t tickMs, const std::string& text, std::optional<Side> side = std::nullopt);

  // firing[kind][platen][row]: rows K, M, C, Y (colour) or W1..W4 (white).
  std::int32_t firing[2][2][4] = {};
  std::int32_t alignX[2] = {}, alignY[2] = {};
  std::int64_t clockSet = kFreshClock;  // the time last set
  std::uint64_t clockSetTick = 0;
  std::uint32_t serial = kFreshSerial;
  std::array<std::uint32_t, 4> version = kFreshVersion;
  std::string log[2];
  std::uint32_t printJobs = 0, commandJobs = 0, droppedJobs = 0;
};

}  // namespace sim
