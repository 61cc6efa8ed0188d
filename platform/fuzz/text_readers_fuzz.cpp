// libFuzzer target: the registry hive reader and the string table reader on any text.
//
// Input: byte 0 picks the reader (even: hive, odd: string table); the rest
// is the file. A hive that reads must write back to a text that reads to
// the same hive; a string table that reads must give well-formed blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/string_tables.h"
#include "registry_hive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    auto hive = platform::registry_detail::Hive::Parse(text);
    if (!hive) return 0;
    const std::string written = hive->Serialize();
    auto again = platform::registry_detail::Hive::Parse(written);
    if (!again || again->Serialize() != written) std::abort();
    return 0;
  }
  auto table = platform::ParseStringTable(text);
  if (!table || table->empty()) return 0;
  const unsigned block = table->begin()->first / 16 + 1;
  const std::vector<char16_t> counted = platform::BuildStringBlock(*table, block);
  for (unsigned i = 0; i < 16; ++i) {
    auto entry = platform::CountedBlockEntry(counted, i);
    auto it = table->find(static_cast<std::uint16_t>((block - 1) * 16 + i));
    const bool present = it != table->end() && !it->second.empty();
    if (present != entry.has_value() || (entry && *entry != it->second)) std::abort();
  }
  return 0;
}
