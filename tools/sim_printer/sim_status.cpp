// The simulated printer's status as JSON.
#include "sim_status.h"

#include <nlohmann/json.hpp>

#include "simulated_port.h"

namespace sim {
namespace {

using nlohmann::json;

// Renders a port's state as one indented JSON text ending in a newline. StatusJson collects the
// faults, the printer model and the logged jobs, each turned into a JSON value by its own helper,
// and dumps the whole. The code only reads the port, and the tick passed in decides the clock
// value shown.
json FaultsJson(const Faults& f) {
  return {{"not_ready", f.notReady},   {"status_error", f.statusErrors}, {"short_reply", f.shortReply},
          {"bad_length", f.badLength}, {"bad_sum", f.badSum},             {"no_reply", f.noReply},
          {"slow_reply_ms", f.slowReplyMs}, {"drop_jobs", f.dropJobs}};
}

json PrinterJson(const PrinterModel& m, const Faults& f, std::uint64_t tickMs) {
  static const char* kRows[2][4] = {{"K", "M", "C", "Y"}, {"W1", "W2", "W3", "W4"}};
  static const char* kKinds[2] = {"colour", "white"};
  static const char* kSides[2] = {"left", "right"};
  // These start as null and become objects at the first key assigned; the loops build the levels
  // kind, side and row, such as firing["white"]["left"]["W1"].
  json firing, alignment, log;
  for (int k = 0; k < 2; ++k)
    for (int p = 0; p < 2; ++p)
      for (int r = 0; r < 4; ++r) firing[kKinds[k]][kSides[p]][kRows[k][r]] = m.firing[k][p][r];
  for (int p = 0; p < 2; ++p) {
    alignment[kSides[p]] = {{"x", m.alignX[p]}, {"y", m.alignY[p]}};
    log[kSides[p]] = m.log[p];
  }
  // Readiness is not part of the model: it is the not-ready fault turned round, which is why the
  // faults are passed in too.
  return {{"ready", !f.notReady},
          {"clock", m.Clock(tickMs)},
          {"clock_set", m.clockSet},
          {"serial", m.serial},
          {"version", m.version},
          {"firing", firing},
          {"alignment", alignment},
          {"counters", {{"print_jobs", m.printJobs}, {"command_jobs", m.commandJobs}, {"dropped_jobs", m.droppedJobs}}},
          {"log", log}};
}

json JobJson(const JobRecord& r) {
  // Starts as an object so that a job without a report shows {} and not null. If a key comes
  // twice, the later value stays.
  json check = json::object();
  for (const auto& [key, value] : r.check) check[key] = json::string_t(value);
  json commands = json::array();
  for (const auto& e : r.effects) commands.push_back({{"code", e.code}, {"effect", e.text}});
  return {{"seq", r.seq},
          {"id", r.job.id},
          {"printer", r.job.printer},
          {"document", r.job.document},
          {"datatype", r.job.datatype},
          {"user", r.job.user},
          {"submitted", r.job.submitted},
          {"size", r.job.size},
          {"file", r.file},
          {"kind", r.kind},
          {"result", r.result},
          {"message", r.message},
          {"check", check},
          {"commands", commands},
          {"reply_pieces", r.replyPieces}};
}

}  // namespace

std::string StatusJson(const SimulatedPort& port, std::uint64_t tickMs) {
  // An explicit array, so a port that has taken no job shows [] and not null. Jobs keep the order
  // of the port's log, oldest first.
  json jobs = json::array();
  for (const auto& r : port.jobs()) jobs.push_back(JobJson(r));
  const json status = {{"port", port.port()},
                       {"faults", FaultsJson(port.faults())},
                       {"printer", PrinterJson(port.model(), port.faults(), tickMs)},
                       {"replies_waiting", port.pendingReplies()},
                       {"jobs_taken", port.jobsTaken()},
                       {"jobs", jobs}};
  // Names and documents are the spooler's bytes: invalid UTF-8 is replaced.
  return status.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace sim
