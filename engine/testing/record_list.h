// Splits a print-data job into its items and records, for tests.
//
// A plain reading of the framing: zero bytes between items are skipped, an
// ESC starts a job start (12 bytes) or job end (8 bytes), "@" starts a
// record whose padding is skipped. Stops at the first byte it cannot place.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::testing {

struct JobItem {
  enum Kind { JobStart, JobEnd, Record } kind;
  std::uint8_t code = 0;                 // records only
  std::vector<std::uint8_t> payload;     // records: the payload; items: all bytes
  std::size_t offset = 0;                // first byte in the job
};

struct SplitJob {
  std::size_t leadingZeros = 0;  // the preamble
  std::vector<JobItem> items;
  bool complete = false;         // every byte was placed
};

SplitJob SplitIntoItems(std::span<const std::uint8_t> job);

// The codes of the records in order (job start as 0x100, job end as 0x101).
std::vector<int> ItemCodes(const SplitJob& job);

// The job with its two time stamps (in the job start and the driver-settings
// record) cleared, so that jobs printed at different times compare; false in
// `complete` when the job does not split into whole items.
std::vector<std::uint8_t> WithoutTimeStamps(std::vector<std::uint8_t> job, bool* complete = nullptr);

}  // namespace engine::testing
