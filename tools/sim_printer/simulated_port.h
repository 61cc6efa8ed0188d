// One port of the simulated printer: takes the jobs that reach it, checks
// print jobs, carries out command jobs and hands out their replies.
//
// Its files lie in the port's folder (spool_device.h) under "printer/":
//   status.json   the state and the job log (sim_status.h), replaced whole
//   faults        the fault switches (sim_faults.h), read on every poll
//   jobs/N.bin    the exact bytes of the N-th job taken
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/spooler/spool_device.h"
#include "printer_model.h"
#include "sim_faults.h"

namespace sim {

inline constexpr std::size_t kMaxLoggedJobs = 1000;

// One job as the printer logged it.
struct JobRecord {
  std::uint64_t seq = 0;
  platform::DeviceJob job;
  std::string file;     // the job's bytes, exactly as received
  std::string kind;     // "print", "command", "empty", "dropped", "unreadable"
  int result = 0;       // the checker's code (print), the reader's code (command and empty)
  std::string message;
  std::vector<std::pair<std::string, std::string>> check;  // the checker's report, key and value
  std::vector<CommandEffect> effects;
  std::size_t replyPieces = 0;
};

std::filesystem::path PrinterFolder(const std::string& port);

class SimulatedPort {
 public:
  SimulatedPort(platform::SpoolDevice device, const Faults& faults, std::uint64_t tickMs);
  ~SimulatedPort();  // writes the last status

  // One round: new fault switches, new jobs, replies that are due. True when
  // anything changed (the status is then rewritten).
  bool Poll(std::uint64_t tickMs);

  const PrinterModel& model() const { return model_; }
  const Faults& faults() const { return faults_; }
  const std::deque<JobRecord>& jobs() const { return jobs_; }
  const std::string& port() const { return device_.portName(); }
  std::size_t pendingReplies() const { return pending_.size(); }
  std::uint64_t jobsTaken() const { return seq_; }

 private:
  struct PendingReply {
    std::uint64_t due = 0;
    std::vector<Bytes> pieces;
  };
  bool ReadControl();
  void PublishReady();
  void Take(std::uint64_t tickMs);
  void RunCommandJob(JobRecord& record, std::span<const std::uint8_t> bytes, std::uint64_t tickMs);
  void CheckPrintJob(JobRecord& record, std::uint64_t tickMs);
  void WriteStatus();

  platform::SpoolDevice device_;
  std::filesystem::path folder_;
  PrinterModel model_;
  Faults faults_;
  std::string control_;  // the control file's text last applied
  std::deque<JobRecord> jobs_;
  std::uint64_t seq_ = 0;
  std::vector<PendingReply> pending_;
  std::uint64_t tick_ = 0;  // of the last poll
};

}  // namespace sim
