// libFuzzer target: the transparent-colour list reader on any file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "color_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<advanced::ColorEntry> table;
  const int code = advanced::ParseColorTable(std::span<const std::uint8_t>(data, size), table);
  if (code != advanced::kColorTableRead && code != advanced::kColorTableNoCount) __builtin_trap();
  if (code != advanced::kColorTableRead) return 0;
  if (table.empty() || table.size() > static_cast<std::size_t>(advanced::kMaxColorCount)) __builtin_trap();
  for (const advanced::ColorEntry& entry : table)
    if (std::memchr(entry.label, 0, sizeof entry.label) == nullptr || entry.rgb > 0xFFFFFF) __builtin_trap();
  return 0;
}
