// One port of the simulated printer.
#include "simulated_port.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <system_error>

#include "platform/files/files.h"
#include "platform/spooler/printer_data.h"
#include "sim_status.h"
#include "viewer/vlp_file.h"
#include "vlp_report.h"

namespace sim {
namespace {

// Runs one simulated printer behind a spooler port. Each Poll first reads the control file, then
// takes waiting jobs, then hands out the replies that are due, and rewrites status.json if
// anything changed. Take sorts a job into dropped, empty, command or print and logs it; command
// jobs change the model and may add to the pending replies, which a later step of Poll queues on
// the device. All of it works on members without a lock, so one thread has to make the calls.
constexpr const char* kReadyValue = "KqLemCheck";
constexpr const char* kReplyValue = "KqLemRawReadTest";

// Reads at most `limit` bytes and cuts the text to what arrived; a missing file gives an empty
// text.
std::string ReadSmall(const std::filesystem::path& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  std::string text(limit, '\0');
  in.read(text.data(), static_cast<std::streamsize>(limit));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// Replaces `path` whole: readers see the old text or the new one, never a part.
void WriteWhole(const std::filesystem::path& path, const std::string& text) {
  platform::WriteWholeFile(path.string(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The checker's report, "key: value" per line, as pairs.
std::vector<std::pair<std::string, std::string>> ReportPairs(const std::string& report) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    // Splits at the first ": " only, so "a: b: c" gives "a" and "b: c"; lines without it are left
    // out.
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) pairs.emplace_back(line.substr(0, colon), line.substr(colon + 2));
  }
  return pairs;
}

}  // namespace

std::filesystem::path PrinterFolder(const std::string& port) { return platform::SpoolPortFolder(port) / "printer"; }

// The folder is worked out from device_ after the move, so device_ has to be declared before
// folder_ in the class.
SimulatedPort::SimulatedPort(platform::SpoolDevice device, const Faults& faults, std::uint64_t tickMs)
    : device_(std::move(device)), folder_(PrinterFolder(device_.portName())), faults_(faults), tick_(tickMs) {
  // Ties the fresh clock time to the start tick. It has to come before the first Log, which stamps
  // its line with the clock.
  model_.clockSetTick = tickMs;
  std::error_code ec;
  std::filesystem::create_directories(folder_ / "jobs", ec);
  // Kept exactly as written, so the first Poll does not take the port's own file for a change.
  control_ = "revision=0\n" + FormatFaults(faults_);
  WriteWhole(folder_ / "faults", control_);
  model_.Log(tickMs, "power on");
  PublishReady();
  WriteStatus();
}

// Leaves a last status behind, with the clock as of the latest Poll.
SimulatedPort::~SimulatedPort() { WriteStatus(); }

void SimulatedPort::PublishReady() {
  const std::uint8_t ready[] = {static_cast<std::uint8_t>(faults_.notReady ? 1 : 0), 0, 0, 0};
  // A good status word and no data: what a reader finds while no reply is queued.
  const std::uint8_t nothing[] = {0, 0, 0, 0};
  device_.PublishValue(kReadyValue, platform::REG_DWORD, ready);
  device_.PublishValue(kReplyValue, platform::REG_BINARY, nothing);
}

bool SimulatedPort::ReadControl() {
  const std::string text = ReadSmall(folder_ / "faults", 64 * 1024);
  if (text == control_) return false;
  // Remembered before parsing, so a bad file is reported once and not at every Poll; the switches
  // in force stay.
  control_ = text;
  Faults next;
  std::string problem;
  if (!ParseFaults(text, next, problem)) {
    std::fprintf(stderr, "px-sim-printer: %s: control file ignored: %s\n", port().c_str(), problem.c_str());
    return false;
  }
  faults_ = next;
  PublishReady();
  return true;
}

bool SimulatedPort::Poll(std::uint64_t tickMs) {
  tick_ = tickMs;
  bool changed = ReadControl();
  // Jobs go before replies, so a reply without delay, due at this very tick, is handed out in the
  // same Poll.
  while (device_.WaitingJobs() > 0) {
    const std::uint64_t before = seq_;
    Take(tickMs);
    // Without this a job that stays waiting would keep the loop spinning. An unreadable job does
    // raise seq_, so the loop goes on after it.
    if (seq_ == before) break;  // nothing could be taken now
    changed = true;
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Each reply waits for its own time. One made after slow-reply was switched off can overtake
    // an earlier one that is still waiting.
    if (it->due > tickMs) {
      ++it;
      continue;
    }
    for (const auto& piece : it->pieces) device_.QueueValue(kReplyValue, platform::REG_BINARY, piece);
    it = pending_.erase(it);
    changed = true;
  }
  if (changed) WriteStatus();
  return changed;
}

void SimulatedPort::Take(std::uint64_t tickMs) {
  char name[32];
  // Uses the next number without claiming it: with seq_ at 41 the file is 000042.bin, and seq_
  // moves on only once there is something to log.
  std::snprintf(name, sizeof name, "%06llu.bin", static_cast<unsigned long long>(seq_ + 1));
  const std::filesystem::path file = folder_ / "jobs" / name;
  std::string bad;
  auto job = device_.TakeNextJob(file, &bad);
  if (!job && bad.empty()) return;
  JobRecord record;
  record.seq = ++seq_;
  if (!job) {
    record.kind = "unreadable";
    record.result = kCommandJobNoStart;
    record.message = "the spooler's job file " + bad + " cannot be read; it was moved to the inbox's bad folder";
  } else {
    record.job = *job;
    record.file = file.string();
    if (faults_.dropJobs > 0) {
      // Counts down in memory only; the control file keeps the number it was given.
      --faults_.dropJobs;
      ++model_.droppedJobs;
      record.kind = "dropped";
      record.message = "dropped unread (fault drop-jobs)";
    } else if (job->size == 0) {
      record.kind = "empty";
      record.result = kJobEmpty;
      record.message = CommandJobCodeText(kJobEmpty);
    } else {
      // One byte over the limit is enough to tell a job that is too large from one that just fits.
      // `bytes` points into `head`, which has to live until the job has run.
      const std::string head = ReadSmall(file, kMaxCommandJobBytes + 1);
      const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
      if (ClassifyJob(bytes) == JobKind::Command) RunCommandJob(record, bytes, tickMs);
      else CheckPrintJob(record, tickMs);
    }
  }
  jobs_.push_back(std::move(record));
  // Only the log entry goes; the sequence numbers run on.
  if (jobs_.size() > kMaxLoggedJobs) jobs_.pop_front();
}

void SimulatedPort::RunCommandJob(JobRecord& record, std::span<const std::uint8_t> bytes, std::uint64_t tickMs) {
  record.kind = "command";
  ++model_.commandJobs;
  CommandJob job;
  record.result = bytes.size() > kMaxCommandJobBytes ? kCommandJobTooLarge : ParseCommandJob(bytes, job);
  record.message = CommandJobCodeText(record.result);
  if (record.result != kCommandJobOk) {
    model_.Log(tickMs, "command job " + std::to_string(record.job.id) + " refused: " + record.message);
    return;
  }
  // The job takes effect before the faults are looked at, so no-reply holds back the answer but
  // not the change to the printer.
  const std::vector<Bytes> frames = model_.Apply(job, tickMs, record.effects);
  if (frames.empty()) return;
  if (faults_.noReply) {
    record.message += "; no reply (fault no-reply)";
    return;
  }
  const ReplyDamage damage{faults_.badLength, faults_.badSum, faults_.shortReply};
  // The due time and the damage are settled now; switching faults later does not alter a reply
  // already waiting.
  PendingReply reply{tickMs + faults_.slowReplyMs, ReplyPieces(frames, damage, faults_.statusErrors)};
  record.replyPieces = reply.pieces.size();
  pending_.push_back(std::move(reply));
}

void SimulatedPort::CheckPrintJob(JobRecord& record, std::uint64_t tickMs) {
  record.kind = "print";
  ++model_.printJobs;
  // Loads the whole job from the saved file, as Take read only its head.
  viewer::CVlpFile file(record.file);
  std::string detail;
  std::uint32_t background = viewer::kWhiteColorRef;
  record.result = file.LoadFile(&detail, 0, &background, 0, 0);
  std::optional<vlp_check::DotTotals> totals;
  // Dot totals are checked only after a load with result 0; otherwise the report is made without
  // them.
  if (record.result == 0) totals = vlp_check::CheckDotTotals(file, 0, 0);
  record.check = ReportPairs(vlp_check::FormatReport(file, record.result, detail, totals ? &*totals : nullptr));
  record.message = record.result == 0 ? "print data checked" : "print data refused: " + detail;
  model_.Log(tickMs, "print job " + std::to_string(record.job.id) + ", " + std::to_string(record.job.size) +
                         " bytes: result " + std::to_string(record.result) + ", colour dots " +
                         std::to_string(file.fields().colorDotTotal) + ", white dots " +
                         std::to_string(file.fields().whiteDotTotal));
}

// Uses the tick of the latest Poll, or of the start before any Poll, since the destructor has no
// time passed to it.
void SimulatedPort::WriteStatus() {
  WriteWhole(folder_ / "status.json", StatusJson(*this, tick_));
}

}  // namespace sim
