// Ctrl-C or SIGTERM while a job prints: the job is cancelled as a
// spooler cancels one. No band is handed to the plug-in after the signal
// and the spool takes nothing more, so that the plug-in ends the job and
// deletes its temporary layer files; the output is dropped, and px-print
// then ends by the signal.
#pragma once

#include <cstdint>
#include <string>

#include "host/band_source.h"

namespace pxprint {

// While it lives, SIGINT and SIGTERM stop the job instead of ending the
// process at once; the handlers before it come back with its end.
class JobStopSignals {
 public:
  JobStopSignals();
  ~JobStopSignals();
  JobStopSignals(const JobStopSignals&) = delete;
  JobStopSignals& operator=(const JobStopSignals&) = delete;
};

// The signal that stopped the job, or 0.
int JobStopSignal();
// Its name for a message ("SIGINT (Ctrl-C)").
std::string JobStopSignalName();
// Ends the process by the signal that stopped the job, as it would have
// ended without px-print's handlers; returns when none did.
void EndByJobStopSignal();

// A page whose bands stop when the job is stopped.
class StoppableBands final : public BandSource {
 public:
  explicit StoppableBands(BandSource& page) : page_(page) {}
  std::int32_t width() const override { return page_.width(); }
  std::int32_t height() const override { return page_.height(); }
  bool NextBand(std::int32_t rows, Band& band) override;
  std::string error() const override;
  std::int32_t bandsKept() const override { return page_.bandsKept(); }

 private:
  BandSource& page_;
};

}  // namespace pxprint
