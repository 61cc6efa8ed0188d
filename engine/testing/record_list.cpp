// Splits a print-data job into its items and records, for tests.
#include "record_list.h"

#include <algorithm>

#include "print_data_format.h"

namespace engine::testing {

// Walks a job's bytes by its framing and returns the items with their offsets, which the other
// functions use to list codes or clear time stamps. An early return keeps the items read so far
// and leaves complete false.
SplitJob SplitIntoItems(std::span<const std::uint8_t> job) {
  SplitJob out;
  std::size_t i = 0;
  while (i < job.size() && job[i] == 0) ++i;
  out.leadingZeros = i;
  while (i < job.size()) {
    if (job[i] == 0) {
      ++i;
      continue;
    }
    if (job[i] == 0x1B && i + 5 < job.size()) {
      // The byte at offset 4 tells the two ESC items apart: "@" makes it a 12-byte job start,
      // anything else an 8-byte job end.
      const bool start = job[i + 4] == '@';
      const std::size_t n = start ? 12 : 8;
      if (i + n > job.size()) return out;
      out.items.push_back({start ? JobItem::JobStart : JobItem::JobEnd, 0,
                           {job.begin() + static_cast<std::ptrdiff_t>(i), job.begin() + static_cast<std::ptrdiff_t>(i + n)}, i});
      i += n;
      continue;
    }
    if (job[i] != 0x40 || i + 4 > job.size()) return out;
    const std::size_t length = (std::size_t{job[i + 2]} << 8) | job[i + 3];
    if (i + 4 + length > job.size()) return out;
    out.items.push_back({JobItem::Record, job[i + 1],
                         {job.begin() + static_cast<std::ptrdiff_t>(i + 4), job.begin() + static_cast<std::ptrdiff_t>(i + 4 + length)}, i});
    // Rounds header plus payload up to a multiple of four: length 5 advances 12 bytes. This may
    // step past the end, so a last record lacking its padding still counts as complete.
    i += (4 + length + 3) & ~std::size_t{3};
  }
  out.complete = true;
  return out;
}

std::vector<int> ItemCodes(const SplitJob& job) {
  std::vector<int> codes;
  // 0x100 and 0x101 lie above any 8-bit record code, so they cannot be mistaken for one.
  for (const JobItem& item : job.items)
    codes.push_back(item.kind == JobItem::Record ? item.code : item.kind == JobItem::JobStart ? 0x100 : 0x101);
  return codes;
}

std::vector<std::uint8_t> WithoutTimeStamps(std::vector<std::uint8_t> job, bool* complete) {
  const SplitJob items = SplitIntoItems(job);
  if (complete) *complete = items.complete;
  for (const JobItem& item : items.items) {
    // Clearing in place keeps the job's size, so the offsets of later items stay valid.
    if (item.kind == JobItem::JobStart) std::fill_n(job.begin() + static_cast<std::ptrdiff_t>(item.offset) + 8, 4, 0);
    if (item.kind == JobItem::Record && item.code == static_cast<std::uint8_t>(print_data::CommandCode::CmdDriverSettings))
      std::fill_n(job.begin() + static_cast<std::ptrdiff_t>(item.offset) + 4, 4, 0);
  }
  return job;
}

}  // namespace engine::testing
