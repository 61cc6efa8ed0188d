// Minimal ELF files with or without a version section, for tests.
#include "platform/testing/versioned_elf.h"

#include <cstring>
#include <string>

namespace platform::testing {
namespace {

void Put(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v, unsigned width) {
  for (unsigned i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// Layout: header (64), names table, version record, section table
// (null, names, version).
std::vector<std::uint8_t> VersionedElfBytes(std::optional<FileVersion> version) {
  const std::string names = std::string("\0.shstrtab\0", 11) + std::string(kFileVersionSection) + '\0';
  const std::size_t namesAt = 64;
  const std::size_t recordAt = namesAt + names.size();
  const std::size_t recordBytes = version ? sizeof(FileVersionRecord) : 0;
  const std::size_t tableAt = (recordAt + recordBytes + 7) & ~std::size_t{7};
  const std::size_t sections = version ? 3 : 2;
  std::vector<std::uint8_t> b(tableAt + sections * 64, 0);
  const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
  std::memcpy(b.data(), ident, sizeof ident);
  Put(b, 0x10, 3, 2);     // shared object
  Put(b, 0x12, 62, 2);    // x86-64
  Put(b, 0x14, 1, 4);     // version
  Put(b, 0x28, tableAt, 8);
  Put(b, 0x34, 64, 2);    // header size
  Put(b, 0x3A, 64, 2);    // section header size
  Put(b, 0x3C, sections, 2);
  Put(b, 0x3E, 1, 2);     // the names table is section 1
  std::memcpy(b.data() + namesAt, names.data(), names.size());
  auto section = [&](std::size_t i, std::uint32_t name, std::uint32_t type, std::size_t at, std::size_t size) {
    const std::size_t h = tableAt + i * 64;
    Put(b, h, name, 4);
    Put(b, h + 4, type, 4);
    Put(b, h + 0x18, at, 8);
    Put(b, h + 0x20, size, 8);
  };
  section(1, 1, 3 /* string table */, namesAt, names.size());
  if (version) {
    const FileVersionRecord record = MakeFileVersionRecord(*version);
    std::memcpy(b.data() + recordAt, &record, sizeof record);
    section(2, 11, 1 /* program bits */, recordAt, sizeof record);
  }
  return b;
}

}  // namespace platform::testing
