// The simulated printer's fault switches, as given on its command line and
// in its control file.
//
// A switch is NAME or NAME=VALUE:
//   not-ready[=on|off]      "KqLemCheck" reads 1
//   status-error[=N|off]    N answers with status byte 1 before each reply (default 1)
//   short-reply[=on|off]    only the first half of a reply's first frame is sent
//   bad-length[=on|off]     every reply frame's length says one byte more
//   bad-sum[=on|off]        data-block checksums are off by one
//   no-reply[=on|off]       command jobs get no reply (the tool times out)
//   slow-reply=MS|off       replies are handed out MS milliseconds late
//   drop-jobs[=N|off]       the next N jobs are taken and dropped unread (default 1)
//   clear                   every switch off
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

struct Faults {
  bool notReady = false;
  int statusErrors = 0;
  bool shortReply = false;
  bool badLength = false;
  bool badSum = false;
  bool noReply = false;
  std::uint32_t slowReplyMs = 0;
  int dropJobs = 0;
};

inline constexpr int kMaxStatusErrors = 100;
inline constexpr std::uint32_t kMaxSlowReplyMs = 600000;

// Applies one switch; false with `problem` saying what is wrong.
bool ApplyFaultSwitch(Faults& faults, std::string_view text, std::string& problem);

// The switches that are on, one "NAME=VALUE" per line (the control file's
// body), and back; a line that is not a switch makes ParseFaults fail.
std::string FormatFaults(const Faults& faults);
bool ParseFaults(std::string_view text, Faults& faults, std::string& problem);

}  // namespace sim
