// libFuzzer target: the platen table reader on any file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "driver_common/platen_table.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  driver::PlatenTable table;
  const std::int32_t code = driver::ParsePlatenTable(std::span<const std::uint8_t>(data, size), table);
  Check(code == 0 || code == driver::kPlatenTableUnusable);
  if (code != 0) return 0;
  Check(!table.entries.empty() && table.entries.size() <= driver::kMaxPlatenCount);
  Check(table.entries.size() == table.ids.size());
  for (const driver::PlatenEntry& entry : table.entries)
    Check(std::memchr(entry.name, 0, sizeof entry.name) != nullptr &&
          std::strlen(entry.name) <= driver::kMaxPlatenNameBytes);
  return 0;
}
