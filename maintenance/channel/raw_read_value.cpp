// Sorting the answers of the printer-data values.
#include "channel/raw_read_value.h"

#include "channel/reply_frame.h"

namespace maint {

// Judges one value read from its success flag, its returned size and its first byte. The size is
// checked against the buffer first, which keeps the later byte test and the subspan within bounds:
// 516 returned bytes give 512 reply bytes.
RawReadPiece ClassifyRawRead(ValueRead read, std::span<const std::uint8_t> buffer) {
  if (!read.ok || read.returned > buffer.size()) return {RawAnswer::Failed, {}};
  if (read.returned >= 1 && buffer[0] != 0) return {RawAnswer::StatusError, {}};
  if (read.returned <= kStatusBytes) return {RawAnswer::Empty, {}};
  return {RawAnswer::Reply, buffer.subspan(kStatusBytes, read.returned - kStatusBytes)};
}

bool IsReadyValue(ValueRead read, std::span<const std::uint8_t> buffer) {
  return read.ok && read.returned >= 1 && read.returned <= buffer.size() && buffer[0] == 0;
}

}  // namespace maint
