// The version record of a module file, found through its ELF section table.
#include "platform/files/file_version.h"

#include <cstring>

#include "platform/files/files.h"

namespace platform {
namespace {

// What the reader looks at in an ELF file.
constexpr std::size_t kElfHeaderBytes = 64;
// The least size of a table entry; a file may state larger ones, and the table is then walked by
// the stated size.
constexpr std::size_t kSectionHeaderBytes = 64;
constexpr std::uint32_t kSectionNoBits = 8;  // a section without bytes in the file
constexpr std::size_t kMaxSections = 0xFF00;  // below the reserved section numbers

// Little-endian fields read within the file's bounds.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> b) : b_(b) {}
  // Subtracts instead of adding offset and count, so huge values from the file can't wrap: with
  // 100 bytes, offset 90 and count 20 fail as 20 > 10.
  bool Has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= b_.size() && count <= b_.size() - offset;
  }
  // Checks no bounds itself: the caller must have asked Has for the range. The lowest byte comes
  // first, so 34 12 reads as 0x1234.
  std::uint64_t Read(std::uint64_t offset, unsigned width) const {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < width; ++i) v |= std::uint64_t{b_[offset + i]} << (8 * i);
    return v;
  }
  std::span<const std::uint8_t> Span(std::uint64_t offset, std::uint64_t count) const {
    return b_.subspan(offset, count);
  }

 private:
  std::span<const std::uint8_t> b_;
};

struct Section {
  std::uint32_t name = 0;
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

}  // namespace

// Checks the header, then the section table, then the table of names, and walks the sections until
// one bears the wanted name. Each range is checked before it is read, since offsets and sizes come
// from the file; whatever doesn't fit gives nullopt.
std::optional<FileVersion> ParseFileVersion(std::span<const std::uint8_t> file) {
  const Bytes bytes(file);
  static constexpr std::uint8_t kIdent[] = {0x7F, 'E', 'L', 'F', 2 /* 64-bit */, 1 /* little-endian */};
  // The length is tested first, which keeps both the memcmp and the fixed header offsets below
  // inside the file.
  if (!bytes.Has(0, kElfHeaderBytes) || std::memcmp(file.data(), kIdent, sizeof kIdent) != 0) return std::nullopt;
  const std::uint64_t tableOffset = bytes.Read(0x28, 8);
  const std::uint64_t entryBytes = bytes.Read(0x3A, 2);
  const std::uint64_t count = bytes.Read(0x3C, 2);
  const std::uint64_t namesIndex = bytes.Read(0x3E, 2);
  // The product can't overflow: both factors come from two-byte fields, so it stays below 2^32.
  // The names index must fall inside the table because its entry is read next.
  if (entryBytes < kSectionHeaderBytes || count == 0 || count > kMaxSections || namesIndex >= count ||
      !bytes.Has(tableOffset, count * entryBytes))
    return std::nullopt;
  auto section = [&](std::uint64_t i) {
    const std::uint64_t at = tableOffset + i * entryBytes;
    return Section{static_cast<std::uint32_t>(bytes.Read(at, 4)), static_cast<std::uint32_t>(bytes.Read(at + 4, 4)),
                   bytes.Read(at + 0x18, 8), bytes.Read(at + 0x20, 8)};
  };
  const Section names = section(namesIndex);
  // The names must have bytes in the file, since every section's name is an offset into them.
  if (names.type == kSectionNoBits || !bytes.Has(names.offset, names.size)) return std::nullopt;
  const std::span<const std::uint8_t> nameTable = bytes.Span(names.offset, names.size);
  for (std::uint64_t i = 0; i < count; ++i) {
    const Section s = section(i);
    if (s.name >= nameTable.size()) continue;
    const std::span<const std::uint8_t> rest = nameTable.subspan(s.name);
    const std::size_t length = kFileVersionSection.size();
    // At least one byte must follow the name, and it must be zero: a longer name that merely
    // starts the same doesn't match.
    if (rest.size() <= length || std::memcmp(rest.data(), kFileVersionSection.data(), length) != 0 ||
        rest[length] != 0)
      continue;
    // Once the name matches, a section that is too small, out of bounds or without bytes ends the
    // search; later sections are not tried.
    if (s.type == kSectionNoBits || s.size < sizeof(FileVersionRecord) || !bytes.Has(s.offset, s.size))
      return std::nullopt;
    if (std::memcmp(file.data() + s.offset, kFileVersionMagic, sizeof kFileVersionMagic) != 0) return std::nullopt;
    const auto high = static_cast<std::uint32_t>(bytes.Read(s.offset + 8, 4));
    const auto low = static_cast<std::uint32_t>(bytes.Read(s.offset + 12, 4));
    // Each word holds two parts, the upper half first: a high word of 0x000A0002 gives 10 and 2.
    return FileVersion{static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high & 0xFFFF),
                       static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low & 0xFFFF)};
  }
  return std::nullopt;
}

// A file larger than kMaxVersionedFileBytes is refused by ReadWholeFile and so has no version
// here.
std::optional<FileVersion> ReadFileVersion(std::string_view path) {
  const auto file = ReadWholeFile(path, kMaxVersionedFileBytes);
  if (!file) return std::nullopt;
  return ParseFileVersion(*file);
}

}  // namespace platform
