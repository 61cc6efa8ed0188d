// libFuzzer target: the simulated printer's reading of a job and what a
// command job does to the printer, on any bytes.
//
// Every job is sorted and read; the reading's code must have its text, and
// a job that reads as a command job must sort as one. A command job is
// applied to a fresh printer and its reply cut into pieces with the damage
// and status errors the job's length picks (so that every job meets each);
// every piece must be a status word and at most 512 bytes, and an undamaged
// reply must hand out every frame byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "command_job.h"
#include "printer_model.h"
#include "reply_frames.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Every code of the reading has a text of its own; once per process.
bool CheckCodeTexts() {
  const int codes[] = {sim::kCommandJobOk,         sim::kCommandJobNoStart,   sim::kCommandJobNotCommand,
                       sim::kCommandJobRecordCut,  sim::kCommandJobBadItem,   sim::kCommandJobBadPayload,
                       sim::kCommandJobNoEnd,      sim::kCommandJobTooManyRecords, sim::kCommandJobAfterEnd,
                       sim::kJobEmpty,             sim::kCommandJobTooLarge};
  const char* const unknown = sim::CommandJobCodeText(12345);
  for (const int a : codes)
    for (const int b : codes)
      Check(a == b || std::strcmp(sim::CommandJobCodeText(a), sim::CommandJobCodeText(b)) != 0);
  for (const int code : codes) Check(std::strcmp(sim::CommandJobCodeText(code), unknown) != 0);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool texts = CheckCodeTexts();
  (void)texts;
  const std::span<const std::uint8_t> job(data, size);
  const sim::JobKind kind = sim::ClassifyJob(job);
  sim::CommandJob parsed;
  const int code = sim::ParseCommandJob(job, parsed);
  Check(std::strcmp(sim::CommandJobCodeText(code), "unknown code") != 0);
  if (code != sim::kCommandJobOk) return 0;
  Check(kind == sim::JobKind::Command);
  sim::PrinterModel printer;
  std::vector<sim::CommandEffect> effects;
  const auto frames = printer.Apply(parsed, 1000, effects);
  Check(effects.size() == parsed.records.size());

  const sim::ReplyDamage damage{(size & 1) != 0, (size & 2) != 0, (size & 4) != 0};
  const int statusErrors = static_cast<int>(size / 8 % 3);
  const auto pieces = sim::ReplyPieces(frames, damage, statusErrors);
  std::size_t frameBytes = 0, handedOut = 0;
  for (const auto& frame : frames) frameBytes += frame.size();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto& piece = pieces[i];
    Check(piece.size() >= 4 && piece.size() <= 4 + sim::kReplyBlockBytes);
    Check((piece[0] == 1) == (i < static_cast<std::size_t>(statusErrors)));
    if (piece[0] == 0) handedOut += piece.size() - 4;
  }
  if (!damage.shortReply) Check(handedOut >= frameBytes);
  return 0;
}
