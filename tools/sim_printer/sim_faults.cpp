// Fault switches of the simulated printer.
#include "sim_faults.h"

#include <charconv>

namespace sim {
namespace {

// Turns fault switches from text into a Faults value and back, for the command line and the
// control file alike. ApplyFaultSwitch splits one switch at its first "=" and lets OnOff or Count
// check the value, which change their target only when they accept it. FormatFaults leaves out
// what is off, so ParseFaults starts from a Faults with everything off and applies line after
// line.
bool OnOff(std::string_view value, bool& out) {
  if (value.empty() || value == "on") out = true;
  else if (value == "off") out = false;
  else return false;
  return true;
}

bool Count(std::string_view value, int fallback, int limit, int& out) {
  if (value.empty()) {
    out = fallback;
    return true;
  }
  if (value == "off") {
    out = 0;
    return true;
  }
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The whole value has to be a number from 0 to `limit`: "5x" stops early, "-1" is below zero,
  // and an overflow sets `ec`.
  if (ec != std::errc() || end != value.data() + value.size() || n < 0 || n > limit) return false;
  out = n;
  return true;
}

}  // namespace

bool ApplyFaultSwitch(Faults& f, std::string_view text, std::string& problem) {
  const std::size_t eq = text.find('=');
  const std::string_view name = text.substr(0, eq);
  // "bad-sum" and "bad-sum=" both give an empty value and mean the same.
  const std::string_view value = eq == std::string_view::npos ? std::string_view() : text.substr(eq + 1);
  bool ok = true;
  if (name == "clear" && eq == std::string_view::npos) f = Faults{};
  else if (name == "not-ready") ok = OnOff(value, f.notReady);
  else if (name == "status-error") ok = Count(value, 1, kMaxStatusErrors, f.statusErrors);
  else if (name == "short-reply") ok = OnOff(value, f.shortReply);
  else if (name == "bad-length") ok = OnOff(value, f.badLength);
  else if (name == "bad-sum") ok = OnOff(value, f.badSum);
  else if (name == "no-reply") ok = OnOff(value, f.noReply);
  else if (name == "drop-jobs") ok = Count(value, 1, 1000000, f.dropJobs);
  else if (name == "slow-reply") {
    int ms = 0;
    // Has no default, so an empty value is refused before Count could put in its fallback of 0.
    ok = !value.empty() && Count(value, 0, static_cast<int>(kMaxSlowReplyMs), ms);
    if (ok) f.slowReplyMs = static_cast<std::uint32_t>(ms);
  } else {
    problem = "unknown fault \"" + std::string(text) + "\"";
    return false;
  }
  if (!ok) problem = "fault \"" + std::string(name) + "\" does not take the value \"" + std::string(value) + "\"";
  return ok;
}

std::string FormatFaults(const Faults& f) {
  std::string out;
  if (f.notReady) out += "not-ready=on\n";
  if (f.statusErrors) out += "status-error=" + std::to_string(f.statusErrors) + "\n";
  if (f.shortReply) out += "short-reply=on\n";
  if (f.badLength) out += "bad-length=on\n";
  if (f.badSum) out += "bad-sum=on\n";
  if (f.noReply) out += "no-reply=on\n";
  if (f.slowReplyMs) out += "slow-reply=" + std::to_string(f.slowReplyMs) + "\n";
  if (f.dropJobs) out += "drop-jobs=" + std::to_string(f.dropJobs) + "\n";
  return out;
}

bool ParseFaults(std::string_view text, Faults& faults, std::string& problem) {
  // Filled aside and copied out at the end, so a bad line leaves the caller's switches as they
  // were.
  Faults f;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // The revision line only makes the text differ from the one before; it is no switch.
    if (!line.empty() && !line.starts_with("revision=") && !ApplyFaultSwitch(f, line, problem)) return false;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  faults = f;
  return true;
}

}  // namespace sim
