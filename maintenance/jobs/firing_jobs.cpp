// Sending the firing check patterns and adjustments.
#include "jobs/firing_jobs.h"

#include "channel/printer_reader.h"
#include "jobs/command_jobs.h"
#include "maintenance/maint_codes.h"
#include "patterns/check_patterns.h"

namespace maint {

// Sends firing check patterns and head adjustments as spooler jobs and turns each outcome into 0
// or a job code. A pattern goes out as the resource's own bytes, while both adjustment forms meet
// in SendFiringAdjustJob, which has its bytes built by MakeFiringAdjustJob. Each send uses its own
// local reader, so no state passes between calls.
std::span<const std::uint8_t> LoadFiringPattern(bool whiteHeads) {
  return LoadCheckPatternResource(whiteHeads ? kFiringPatternWhite : kFiringPatternColor);
}

std::int32_t SendFiringPatternJob(std::string_view queue, bool whiteHeads) {
  const std::span<const std::uint8_t> pattern = LoadFiringPattern(whiteHeads);
  // A missing pattern gets its own code and returns before a reader exists, so an empty job is
  // never handed to the spooler.
  if (pattern.empty()) return kJobFiringPatternMissing;
  CPrinterReader reader;
  return reader.SendJob(queue, pattern, kFiringPatternDocument) ? 0 : kJobFiringPatternNotSent;
}

std::int32_t SendFiringAdjustJob(std::string_view queue, bool rightPlaten, bool whiteHeads, std::int32_t c,
                                 std::int32_t m, std::int32_t y, std::int32_t k, bool reset) {
  const auto job = MakeFiringAdjustJob(rightPlaten, whiteHeads, c, m, y, k, reset);
  CPrinterReader reader;
  return reader.SendJob(queue, job, kFiringAdjustDocument) ? 0 : kJobFiringAdjustNotSent;
}

std::int32_t SendFiringAdjustValues(std::string_view queue, bool rightPlaten, bool whiteHeads, std::int32_t c,
                                    std::int32_t m, std::int32_t y, std::int32_t k) {
  return SendFiringAdjustJob(queue, rightPlaten, whiteHeads, c, m, y, k, false);
}

std::int32_t SendFiringAdjustReset(std::string_view queue, bool rightPlaten, bool whiteHeads) {
  return SendFiringAdjustJob(queue, rightPlaten, whiteHeads, 0, 0, 0, 0, true);
}

}  // namespace maint
