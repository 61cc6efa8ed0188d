// Values taken out of the printer's data blocks.
#include "channel/printer_blocks.h"

namespace maint {

// Picks single values out of a data block already read, testing the length first and leaving the
// output untouched when the data is too short.
bool CurrentXFromBlock(std::span<const std::uint8_t> data, bool rightPlaten, std::int8_t* x) {
  const std::size_t at = rightPlaten ? 55 : 54;
  if (data.size() <= at) return false;
  *x = static_cast<std::int8_t>(data[at]);
  return true;
}

bool SerialNumberFromBlock(std::span<const std::uint8_t> data, std::uint32_t* serial) {
  constexpr std::size_t kAt = 28;
  // The number needs 28 + 4 = 32 bytes; bytes 00 01 E2 40 there give 123456.
  if (data.size() < kAt + 4) return false;
  *serial = (std::uint32_t{data[kAt]} << 24) | (std::uint32_t{data[kAt + 1]} << 16) |
            (std::uint32_t{data[kAt + 2]} << 8) | data[kAt + 3];
  return true;
}

}  // namespace maint
