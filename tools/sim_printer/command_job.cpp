// The command jobs of the maintenance tool, read record by record.
#include "command_job.h"

#include <algorithm>
#include <map>

#include "print_data_format.h"

namespace sim {
namespace {

using print_data::CommandCode;

constexpr std::uint8_t kCommandLetter = 'D';

std::size_t SkipZeros(std::span<const std::uint8_t> job, std::size_t at) {
  while (at < job.size() && job[at] == 0) ++at;
  return at;
}

bool TagAt(std::span<const std::uint8_t> job, std::size_t at, const std::uint8_t (&tag)[4]) {
  return at + 5 <= job.size() && job[at] == print_data::kEscape && std::equal(tag, tag + 4, job.begin() + at + 1);
}

// The payload size each maintenance command must have.
const std::map<std::uint8_t, std::size_t>& PayloadSizes() {
  static const std::map<std::uint8_t, std::size_t> sizes = {
      {static_cast<std::uint8_t>(CommandCode::CmdAdjustBegin), 0},
      {static_cast<std::uint8_t>(CommandCode::CmdInfoRequest), 1},
      {static_cast<std::uint8_t>(CommandCode::CmdBlockRead), 4},
      {static_cast<std::uint8_t>(CommandCode::CmdLogDataRequest), 20},
      {static_cast<std::uint8_t>(CommandCode::CmdLogVersionRequest), 20},
      {static_cast<std::uint8_t>(CommandCode::CmdFiringAdjust), 32},
      {static_cast<std::uint8_t>(CommandCode::CmdAdjustPos), 4},
  };
  return sizes;
}

}  // namespace

JobKind ClassifyJob(std::span<const std::uint8_t> job) {
  if (job.empty()) return JobKind::Empty;
  const std::size_t at = SkipZeros(job, 0);
  if (TagAt(job, at, print_data::kJobStartTag) && at + 7 <= job.size() && (job[at + 5] == 1 || job[at + 5] == 2) &&
      job[at + 6] == kCommandLetter)
    return JobKind::Command;
  return JobKind::Print;
}

const char* CommandJobCodeText(int code) {
  switch (code) {
    case kCommandJobOk: return "command job read";
    case kCommandJobNoStart: return "no job start";
    case kCommandJobNotCommand: return "not a command job (job type or letter)";
    case kCommandJobRecordCut: return "a record runs past the end of the job";
    case kCommandJobBadItem: return "a byte that starts no record";
    case kCommandJobBadPayload: return "a command with a payload of the wrong size or value";
    case kCommandJobNoEnd: return "no job end";
    case kCommandJobTooManyRecords: return "too many records";
    case kCommandJobAfterEnd: return "data after the job end";
    case kJobEmpty: return "a job of zero bytes: nothing to print";
    case kCommandJobTooLarge: return "larger than any command job";
    default: return "unknown code";
  }
}

int ParseCommandJob(std::span<const std::uint8_t> job, CommandJob& out) {
  out = CommandJob{};
  std::size_t at = SkipZeros(job, 0);
  if (!TagAt(job, at, print_data::kJobStartTag) || at + print_data::kCommandJobStartBytes > job.size())
    return kCommandJobNoStart;
  out.type = job[at + 5];
  if ((out.type != 1 && out.type != 2) || job[at + 6] != kCommandLetter) return kCommandJobNotCommand;
  if (out.type == 1) {
    out.byte7 = job[at + 7];
    at += print_data::kCommandJobStartBytes;
  } else {
    if (at + print_data::kJobStartBytes > job.size()) return kCommandJobRecordCut;
    out.byte7 = job[at + 7];
    out.hasTime = true;
    out.time = print_data::GetLE32(&job[at + 8]);
    at += print_data::kJobStartBytes;
  }
  for (;;) {
    at = SkipZeros(job, at);
    if (at >= job.size()) return kCommandJobNoEnd;
    if (job[at] == print_data::kEscape) {
      if (!TagAt(job, at, print_data::kJobEndTag)) return kCommandJobBadItem;
      if (at + print_data::kJobEndBytes > job.size()) return kCommandJobRecordCut;
      at = SkipZeros(job, at + print_data::kJobEndBytes);
      return at == job.size() ? kCommandJobOk : kCommandJobAfterEnd;
    }
    if (job[at] != print_data::kRecordMark) return kCommandJobBadItem;
    if (job.size() - at < print_data::kRecordHeadBytes) return kCommandJobRecordCut;
    const std::uint8_t code = job[at + 1];
    const std::size_t length = print_data::GetBE16(&job[at + 2]);
    if (job.size() - at - print_data::kRecordHeadBytes < length) return kCommandJobRecordCut;
    const auto known = PayloadSizes().find(code);
    if (known != PayloadSizes().end() && known->second != length) return kCommandJobBadPayload;
    if (out.records.size() >= kMaxCommandRecords) return kCommandJobTooManyRecords;
    const auto payload = job.subspan(at + print_data::kRecordHeadBytes, length);
    out.records.push_back({code, {payload.begin(), payload.end()}});
    at += print_data::kRecordHeadBytes + length;
  }
}

}  // namespace sim
