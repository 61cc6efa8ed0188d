// The file of one print job: a short text header, then the job's data.
//
//   PX315-JOB 1
//   job id=12 printer=... document=... datatype=RAW user=User submitted=1700000000
//   (an empty line)
//   the data bytes, exactly as written
//
// The same file is the job's spool file while it is written and the job in a
// device port's inbox once it is finished.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform::spool {

inline constexpr std::size_t kMaxJobHeaderBytes = 8192;

struct JobHeader {
  std::uint32_t id = 0;
  std::string printer, document, datatype, user;
  std::int64_t submitted = 0;
};

std::string FormatJobHeader(const JobHeader& header);
// The header at the start of `bytes` (only the first kMaxJobHeaderBytes are
// looked at); `dataOffset` receives where the data starts.
std::optional<JobHeader> ParseJobHeader(std::span<const std::uint8_t> bytes, std::size_t* dataOffset);
// The header of the open job file `fd`, read from its start.
std::optional<JobHeader> ReadJobHeader(int fd, std::size_t* dataOffset);

}  // namespace platform::spool
