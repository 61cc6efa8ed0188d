// The simulated printer's state and its command jobs.
#include "printer_model.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "print_data_format.h"

namespace sim {
namespace {

using print_data::CommandCode;

constexpr std::uint32_t kFiringFirstWord = 5;
constexpr char kPlaten[2][6] = {"left", "right"};

std::int32_t Clamp8(std::int32_t v) { return std::clamp(v, -128, 127); }

std::int32_t Word(const Bytes& payload, std::size_t i) {
  return static_cast<std::int32_t>(print_data::GetBE32(&payload[4 * i]));
}

bool Is(std::uint8_t code, CommandCode c) { return code == static_cast<std::uint8_t>(c); }

}  // namespace

PrinterModel::PrinterModel() {
  log[kLeft] = "PX-315 SIMULATED PRINTER LOG SIDE L\n";
  log[kRight] = "PX-315 SIMULATED PRINTER LOG SIDE R\n";
}

std::int64_t PrinterModel::Clock(std::uint64_t tickMs) const {
  return clockSet + static_cast<std::int64_t>((tickMs - clockSetTick) / 1000);
}

std::array<std::uint8_t, 8> PrinterModel::DateBytes(std::uint64_t tickMs) const {
  const std::time_t t = static_cast<std::time_t>(Clock(tickMs));
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::array<std::uint8_t, 8> d{};
  print_data::PutBE16(d.data(), static_cast<std::uint32_t>(tm.tm_year + 1900));
  d[2] = static_cast<std::uint8_t>(tm.tm_mon + 1);
  d[3] = static_cast<std::uint8_t>(tm.tm_mday);
  d[4] = static_cast<std::uint8_t>(tm.tm_hour);
  d[5] = static_cast<std::uint8_t>(tm.tm_min);
  d[6] = static_cast<std::uint8_t>(tm.tm_sec);
  return d;
}

void PrinterModel::Log(std::uint64_t tickMs, const std::string& text, std::optional<Side> side) {
  const auto d = DateBytes(tickMs);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u ", print_data::GetBE16(d.data()), d[2], d[3], d[4],
                d[5], d[6]);
  for (int s = 0; s < 2; ++s) {
    if (side && *side != s) continue;
    log[s] += stamp + text + "\n";
    while (log[s].size() > kMaxLogBytes) {
      // Keep the first line (the log's title); drop the oldest entry.
      const std::size_t title = log[s].find('\n') + 1;
      log[s].erase(title, log[s].find('\n', title) + 1 - title);
    }
  }
}

std::optional<Bytes> PrinterModel::Block(std::uint32_t code) const {
  const bool known = (code >= 0x8001 && code <= 0x8006) || (code >= 0x8010 && code <= 0x8013);
  if (!known) return std::nullopt;
  Bytes data(kBlockDataBytes, 0);
  switch (code) {
    case 0x8001:  // alignment: X left/right at 54/55, Y left/right at 56/57
      data[54] = static_cast<std::uint8_t>(alignX[kLeft]);
      data[55] = static_cast<std::uint8_t>(alignX[kRight]);
      data[56] = static_cast<std::uint8_t>(alignY[kLeft]);
      data[57] = static_cast<std::uint8_t>(alignY[kRight]);
      break;
    case 0x8002:  // firing, colour heads: left K M C Y, right K M C Y
    case 0x8003:  // firing, white heads: left W1..W4, right W1..W4
      for (int p = 0; p < 2; ++p)
        for (int r = 0; r < 4; ++r)
          data[static_cast<std::size_t>(4 * p + r)] =
              static_cast<std::uint8_t>(firing[code == 0x8002 ? kColourHeads : kWhiteHeads][p][r]);
      break;
    case 0x8004:  // the time last set, BE32
      print_data::PutBE32(data.data(), static_cast<std::uint32_t>(clockSet));
      break;
    case 0x8005:  // counters: print, command and dropped jobs, BE32 each
      print_data::PutBE32(&data[0], printJobs);
      print_data::PutBE32(&data[4], commandJobs);
      print_data::PutBE32(&data[8], droppedJobs);
      break;
    case 0x8013:  // serial number, BE32 at 28..31
      print_data::PutBE32(&data[28], serial);
      break;
    default:
      break;
  }
  return data;
}

std::vector<Bytes> PrinterModel::Apply(const CommandJob& job, std::uint64_t tickMs,
                                       std::vector<CommandEffect>& effects) {
  std::vector<Bytes> frames;
  if (job.hasTime) {
    clockSet = job.time;
    clockSetTick = tickMs;
  }
  // The side a type-2 job names: 0 left, 1 right; -1 none.
  const int side = job.type == 2 && (job.byte7 == 1 || job.byte7 == 2) ? job.byte7 - 1 : -1;
  for (const CommandRecord& r : job.records) {
    std::string text;
    char buf[160];
    if (Is(r.code, CommandCode::CmdAdjustBegin)) {
      text = "adjustment begins";
    } else if (Is(r.code, CommandCode::CmdInfoRequest)) {
      if (r.payload[0] == 4) {
        frames.push_back(DateFrame(DateBytes(tickMs)));
        text = "date sent";
      } else if (r.payload[0] == 5) {
        frames.push_back(VersionFrame(version));
        text = "version sent";
      } else {
        text = "unknown information request " + std::to_string(r.payload[0]) + ": no reply";
      }
    } else if (Is(r.code, CommandCode::CmdBlockRead)) {
      const std::uint32_t code = print_data::GetBE32(r.payload.data());
      const auto data = Block(code);
      std::snprintf(buf, sizeof buf, data ? "block 0x%04X sent" : "unknown block 0x%04X: no reply", code);
      text = buf;
      if (data) frames.push_back(DataBlockFrame(code, static_cast<std::uint32_t>(side + 1), *data));
    } else if (Is(r.code, CommandCode::CmdLogDataRequest)) {
      if (side >= 0) {
        for (auto& f : LogDataFrames(log[side])) frames.push_back(std::move(f));
        text = std::string("log of the ") + kPlaten[side] + " side sent";
      } else {
        text = "log request without a side: no reply";
      }
    } else if (Is(r.code, CommandCode::CmdLogVersionRequest)) {
      frames.push_back(LogVersionFrame({'L', 'V', '0', '1'}));
      text = "log version sent";
    } else if (Is(r.code, CommandCode::CmdFiringAdjust)) {
      const std::int32_t platen = Word(r.payload, 5), reset = Word(r.payload, 6);
      const int kind = job.type == 2 && job.byte7 == 2 ? kWhiteHeads : kColourHeads;
      if (Word(r.payload, 0) != static_cast<std::int32_t>(kFiringFirstWord) || (platen != 0 && platen != 1) ||
          (reset != 0 && reset != 1) || job.type != 2 || (job.byte7 != 1 && job.byte7 != 2)) {
        text = "firing adjustment with values out of range: ignored";
      } else {
        for (int row = 0; row < 4; ++row)
          firing[kind][platen][row] = reset ? 0 : Word(r.payload, static_cast<std::size_t>(1 + row));
        std::snprintf(buf, sizeof buf, "firing %s heads, %s platen: %s %d %d %d %d",
                      kind == kColourHeads ? "colour" : "white", kPlaten[platen], reset ? "reset to" : "set to",
                      firing[kind][platen][0], firing[kind][platen][1], firing[kind][platen][2],
                      firing[kind][platen][3]);
        text = buf;
        Log(tickMs, text, static_cast<Side>(platen));
      }
    } else if (Is(r.code, CommandCode::CmdAdjustPos)) {
      const int platen = r.payload[0];
      if (platen > 1) {
        text = "alignment for an unknown platen: ignored";
      } else {
        const auto x = static_cast<std::int8_t>(r.payload[1]), y = static_cast<std::int8_t>(r.payload[2]);
        alignX[platen] = Clamp8(alignX[platen] + x);
        alignY[platen] = Clamp8(alignY[platen] + y);
        std::snprintf(buf, sizeof buf, "alignment %s platen moved by X %d Y %d to X %d Y %d", kPlaten[platen], x, y,
                      alignX[platen], alignY[platen]);
        text = buf;
        Log(tickMs, text, static_cast<Side>(platen));
      }
    } else {
      text = "command " + std::to_string(r.code) + " not known here: skipped";
    }
    effects.push_back({r.code, text});
  }
  return frames;
}

}  // namespace sim
