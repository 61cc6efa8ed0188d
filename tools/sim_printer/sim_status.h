// The simulated printer's status as JSON: its state, faults and job log.
//
// {"port", "running", "faults": {...}, "printer": {"ready", "clock", "clock_set",
//  "serial", "version", "firing": {"colour"|"white": {"left"|"right": {row: value}}},
//  "alignment": {"left"|"right": {"x", "y"}}, "counters": {...}, "log": {"left", "right"}},
//  "replies_waiting", "jobs_taken", "jobs": [{"seq", "id", "printer", "document",
//  "datatype", "user", "submitted", "size", "file", "kind", "result", "message",
//  "check": {...}, "commands": [{"code", "effect"}], "reply_pieces"}]}
#pragma once

#include <cstdint>
#include <string>

namespace sim {

class SimulatedPort;

std::string StatusJson(const SimulatedPort& port, std::uint64_t tickMs);

}  // namespace sim
