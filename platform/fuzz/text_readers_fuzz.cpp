// libFuzzer target: the registry hive reader and the string table reader on any text.
//
// Input: byte 0 picks the reader (even: hive, odd: string table) and, for a
// hive, in its other bits the key the registry then deletes, for a string
// table in bit 1 whether the caller asks why a table is refused; the rest
// is the file. A hive that reads must write back to a text that reads to the
// same hive; every key it lists below another must be found by its path;
// with a key deleted (and its subkeys) it must still write and read back,
// without the key. A string table that reads must give well-formed blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modules/string_tables.h"
#include "registry_hive.h"

namespace {

using platform::registry_detail::Hive;

// Every key path below `path`, found by walking the subkeys.
void CollectKeys(const Hive& hive, const std::string& path, std::vector<std::string>& keys) {
  for (const std::string& name : hive.Subkeys(path)) {
    const std::string child = path.empty() ? name : path + '\\' + name;
    if (!hive.Find(child)) std::abort();  // listed but not found
    keys.push_back(child);
    CollectKeys(hive, child, keys);
  }
}

void CheckHive(std::string_view text, std::uint8_t choice) {
  auto hive = Hive::Parse(text);
  if (!hive) return;
  const std::string written = hive->Serialize();
  auto again = Hive::Parse(written);
  if (!again || again->Serialize() != written) std::abort();

  std::vector<std::string> keys;
  CollectKeys(*hive, "", keys);
  // The key to delete: one of the keys, or (choice 0) the root, which
  // empties the hive.
  const std::size_t pick = choice % (keys.size() + 1);
  const std::string erased = pick == 0 ? std::string() : keys[pick - 1];
  hive->Erase(erased);
  if (!erased.empty() && (hive->Find(erased) || !hive->Subkeys(erased).empty())) std::abort();
  if (erased.empty() && !hive->Subkeys("").empty()) std::abort();
  const std::string shorter = hive->Serialize();
  auto reread = Hive::Parse(shorter);
  if (shorter.size() > written.size() || !reread || reread->Serialize() != shorter) std::abort();
  // A key made again where it was deleted is found again.
  if (!erased.empty() && (!hive->Create(erased) || !hive->Find(erased))) std::abort();
}

void CheckStringTable(std::string_view text, bool withError) {
  platform::StringTableError error;
  auto table = platform::ParseStringTable(text, withError ? &error : nullptr);
  // A refused table names the line and the fault.
  if (!table && withError && (error.line == 0 || error.message.empty())) std::abort();
  if (!table || table->empty()) return;
  const unsigned block = table->begin()->first / 16 + 1;
  const std::vector<char16_t> counted = platform::BuildStringBlock(*table, block);
  for (unsigned i = 0; i < 16; ++i) {
    auto entry = platform::CountedBlockEntry(counted, i);
    auto it = table->find(static_cast<std::uint16_t>((block - 1) * 16 + i));
    const bool present = it != table->end() && !it->second.empty();
    if (present != entry.has_value() || (entry && *entry != it->second)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0)
    CheckHive(text, static_cast<std::uint8_t>(data[0] >> 1));
  else
    CheckStringTable(text, (data[0] & 2) != 0);
  return 0;
}
