// The jobs of the queue as they lie in the spooler's folders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "job_file.h"

namespace platform::spool {

struct QueuedJob {
  JobHeader header;
  std::uint32_t status = 0;  // JOB_STATUS_*
  std::uint64_t size = 0;    // bytes of data
};

// Removes the unfinished jobs of writers that are gone, then lists the jobs
// of `printer`: spooling and held jobs, and those waiting at its port
// (`port` empty: none), by job id.
std::vector<QueuedJob> ListJobs(std::string_view printer, std::string_view port);

}  // namespace platform::spool
