// Strings by language from the module's string table.
#include "driver_common/lang_string.h"

#include <algorithm>

#include "platform/modules/string_tables.h"

namespace driver {

// Finds a string by its block and its place there, as string tables hold 16 strings a block,
// numbered from 1: identifier 1000 is entry 8 of block 63.
int LoadLangString(std::string_view shippedModuleName, std::uint32_t identifier, char16_t* buffer,
                   std::size_t capacity, unsigned language) {
  if (!buffer || capacity == 0) return kLangStringMissing;
  std::fill_n(buffer, capacity, u'\0');
  const auto block = platform::LoadStringBlock(shippedModuleName, language, identifier / 16 + 1);
  if (!block) return kLangStringMissing;
  const auto entry = platform::CountedBlockEntry(*block, identifier % 16);
  if (!entry) return kLangStringMissing;
  // The buffer was zeroed above, so the character behind the copy is already the NUL.
  const std::size_t count = std::min(entry->size(), capacity - 1);
  std::copy_n(entry->data(), count, buffer);
  return 0;
}

}  // namespace driver
