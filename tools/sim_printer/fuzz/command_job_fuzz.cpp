// libFuzzer target: the simulated printer's reading of a job and what a
// command job does to the printer, on any bytes.
//
// A job that reads as a command job is applied to a fresh printer and its
// reply cut into pieces; every piece must be at most a status word and 512
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "command_job.h"
#include "printer_model.h"
#include "reply_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> job(data, size);
  sim::ClassifyJob(job);
  sim::CommandJob parsed;
  if (sim::ParseCommandJob(job, parsed) != sim::kCommandJobOk) return 0;
  sim::PrinterModel printer;
  std::vector<sim::CommandEffect> effects;
  const auto frames = printer.Apply(parsed, 1000, effects);
  if (effects.size() != parsed.records.size()) std::abort();
  for (const auto& piece : sim::ReplyPieces(frames, {}, 1))
    if (piece.size() < 4 || piece.size() > 4 + sim::kReplyBlockBytes) std::abort();
  return 0;
}
