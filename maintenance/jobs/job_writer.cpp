// Record framing into a fixed buffer.
#include "jobs/job_writer.h"

#include <algorithm>

namespace maint {

// Appends bytes and framed records to a span the caller owns. The steps share a write position and
// a failure flag that is never set again, so they can be chained and checked once with full().
JobWriter& JobWriter::Put(std::span<const std::uint8_t> bytes) {
  if (!ok_ || bytes.size() > out_.size() - at_) {
    ok_ = false;
    return *this;
  }
  std::copy(bytes.begin(), bytes.end(), out_.begin() + static_cast<std::ptrdiff_t>(at_));
  at_ += bytes.size();
  return *this;
}

JobWriter& JobWriter::PutRecord(print_data::CommandCode code, std::span<const std::uint8_t> payload) {
  const std::size_t total = RecordBytes(payload.size());
  // The padded total is tested before the head goes out, so no partial record is left behind.
  if (!ok_ || payload.size() > 0xFFFF || total > out_.size() - at_) {
    ok_ = false;
    return *this;
  }
  std::uint8_t head[print_data::kRecordHeadBytes];
  print_data::PutRecordHead(head, code, payload.size());
  Put(head).Put(payload);
  // With a 4-byte head and a 5-byte payload, total is 12 and three zeros follow.
  std::fill(out_.begin() + static_cast<std::ptrdiff_t>(at_), out_.begin() + static_cast<std::ptrdiff_t>(at_) +
                static_cast<std::ptrdiff_t>(total - sizeof head - payload.size()), std::uint8_t{0});
  at_ += total - sizeof head - payload.size();
  return *this;
}

}  // namespace maint
