// libFuzzer target: the spooler's state file and job file readers on any bytes.
//
// Input: byte 0 picks the reader (even: state file, odd: job file header);
// the rest is the file. A state that reads must write back to a text that
// reads to the same text; a job header that reads must lie inside the input
// and write back to a header that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "job_file.h"
#include "spool_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if (data[0] % 2 == 0) {
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto state = platform::spool::SpoolState::Parse(text);
    if (!state) return 0;
    const std::string written = state->Serialize();
    auto again = platform::spool::SpoolState::Parse(written);
    if (!again || again->Serialize() != written) std::abort();
    return 0;
  }
  std::size_t offset = 0;
  auto header = platform::spool::ParseJobHeader({data + 1, size - 1}, &offset);
  if (!header) return 0;
  if (offset > size - 1) std::abort();
  const std::string written = platform::spool::FormatJobHeader(*header);
  std::size_t again = 0;
  auto reread = platform::spool::ParseJobHeader(
      {reinterpret_cast<const std::uint8_t*>(written.data()), written.size()}, &again);
  if (!reread || again != written.size() || reread->document != header->document || reread->id != header->id)
    std::abort();
  return 0;
}
