// File versions: the record the build puts into a module, found in a copy
// of it; files without one or with a damaged one have no version.
#include "platform/files/file_version.h"

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/versioned_elf.h"

namespace platform {
namespace {

using testing::VersionedElfBytes;

// Reads versions from three kinds of input: the built probe module copied under a Windows name,
// small ELF files made by VersionedElfBytes, and damaged variants of such a file. ReadFileVersion
// takes a path and ParseFileVersion the bytes, and both give an empty optional when there is no
// version to find. Most damaged variants start from one good file, so that the damage alone
// explains the refusal.
class FileVersionTest : public testing::PlatformTest {};

// The probe module is built with version 3.1.20.7 (platform/CMakeLists.txt).
TEST_F(FileVersionTest, BuiltModuleCarriesItsVersionIntoACopy) {
  const auto path = LoadedModulePath("PxProbe.dll");
  ASSERT_TRUE(path.has_value());
  // LoadedModulePath ends in the shipped name, while the file on disk has the host's name. The 11
  // characters of PxProbe.dll are cut off and the host name is put in their place.
  const std::string host = path->substr(0, path->size() - std::string("PxProbe.dll").size()) +
                           HostModuleFileName("PxProbe.dll");
  const auto bytes = ReadWholeFile(host);
  ASSERT_TRUE(bytes.has_value());
  ASSERT_TRUE(WriteWholeFile("C:\\Windows\\System32\\PxProbe-copy.dll", *bytes));
  EXPECT_EQ(ReadFileVersion("C:\\Windows\\System32\\PxProbe-copy.dll"), (FileVersion{3, 1, 20, 7}));
  EXPECT_FALSE(ReadFileVersion("C:\\Windows\\System32\\missing.dll").has_value());
}

TEST_F(FileVersionTest, VersionsCompareNumberByNumberInOrder) {
  EXPECT_LT((FileVersion{1, 9, 9, 9}), (FileVersion{2, 0, 0, 0}));
  EXPECT_LT((FileVersion{2, 0, 9, 9}), (FileVersion{2, 1, 0, 0}));
  EXPECT_LT((FileVersion{2, 1, 0, 9}), (FileVersion{2, 1, 1, 0}));
  EXPECT_LT((FileVersion{2, 1, 1, 0}), (FileVersion{2, 1, 1, 1}));
  EXPECT_EQ((FileVersion{65535, 0, 1, 65535}), (FileVersion{65535, 0, 1, 65535}));
}

TEST_F(FileVersionTest, ReadsTheRecordOfAFixtureWithAllNumbersAtTheirLimits) {
  // Four different numbers, so that a swapped pair would show; 65535 is the most that 16 bits
  // hold.
  const FileVersion v{65535, 1, 65534, 2};
  EXPECT_EQ(ParseFileVersion(VersionedElfBytes(v)), v);
  EXPECT_FALSE(ParseFileVersion(VersionedElfBytes(std::nullopt)).has_value());
}

// Damaged files: each yields no version and reads nothing out of bounds.
TEST_F(FileVersionTest, DamagedFilesHaveNoVersion) {
  const std::vector<std::uint8_t> good = VersionedElfBytes(FileVersion{1, 2, 3, 4});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"text file", {'M', 'Z', 'h', 'e', 'l', 'l', 'o'}});
  // A 64-bit ELF header is 64 bytes long, so 40 bytes end inside it.
  cases.push_back({"header cut", {good.begin(), good.begin() + 40}});
  cases.push_back({"section table cut", {good.begin(), good.end() - 1}});
  // Changes one byte in a fresh copy of the good file, so the cases do not add up.
  auto damaged = [&](const char* name, std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> b = good;
    b[at] = value;
    cases.push_back({name, b});
  };
  damaged("32-bit class", 4, 1);
  damaged("big-endian", 5, 2);
  // The offset is 8 bytes, lowest first, so 0x7F in byte 4 adds 127 * 4 GiB.
  damaged("table far beyond the end", testing::kElfSectionTableOffsetField + 4, 0x7F);
  damaged("no sections", testing::kElfSectionCountField, 0);
  damaged("more sections than the table holds", testing::kElfSectionCountField, 9);
  damaged("record magic broken", 64 + 11 + 12, 'X');
  // Just the low byte of the table's offset is read, which holds as long as the table starts below
  // byte 256.
  const std::size_t table = good[testing::kElfSectionTableOffsetField];
  // Section headers are 64 bytes each, so table + 64 is the second and table + 128 the third.
  // Field 0x18 is a section's file offset and 0x20 its size; 0x40 in byte 3 of the offset adds 1
  // GiB.
  damaged("names table beyond the end", table + 64 + 0x18 + 3, 0x40);
  damaged("section name beyond the names", table + 128, 0xF0);
  damaged("version section too short", table + 128 + 0x20, 15);
  // Type 8 is SHT_NOBITS, a section that takes no room in the file.
  damaged("version section without bytes", table + 128 + 4, 8);
  for (const Case& c : cases) EXPECT_FALSE(ParseFileVersion(c.bytes).has_value()) << c.name;
}

}  // namespace
}  // namespace platform
