// What one read of a printer-data value says: the status word and the reply
// bytes of "KqLemRawReadTest", the ready value "KqLemCheck".
//
// Only the bytes the read returned are looked at: a read that claims more
// than its buffer holds counts as failed, and a status or ready byte that
// the read did not return is never tested.
#pragma once

#include <cstdint>
#include <span>

namespace maint {

// One call of the value read: whether it succeeded, and how many bytes it
// says it placed into the buffer.
struct ValueRead {
  bool ok = false;
  std::uint32_t returned = 0;
};

enum class RawAnswer {
  Failed,       // the read failed (or claimed more than its buffer)
  StatusError,  // status byte 0 is not 0
  Empty,        // 4 bytes or fewer: the printer has sent nothing yet
  Reply,        // reply bytes follow the status word
};

struct RawReadPiece {
  RawAnswer answer = RawAnswer::Failed;
  std::span<const std::uint8_t> reply;  // the reply bytes (Reply only)
};

// Sorts one read of "KqLemRawReadTest" into `buffer`.
RawReadPiece ClassifyRawRead(ValueRead read, std::span<const std::uint8_t> buffer);

// The printer is ready when the read of "KqLemCheck" into `buffer`
// succeeded, returned byte 0, and byte 0 is 0.
bool IsReadyValue(ValueRead read, std::span<const std::uint8_t> buffer);

}  // namespace maint
