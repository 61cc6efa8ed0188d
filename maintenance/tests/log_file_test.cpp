// The chunk file and the ".zlg" file: chunk layout and padding, streamed
// chunks patched at the end, the gzip stream standard tools read, the names.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "log/chunk_file.h"
#include "log/log_file.h"
#include "log_reading.h"
#include "maintenance/maint_codes.h"
#include "platform/files/files.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/run_command.h"
#include "platform/files/windows_path.h"

namespace maint {
namespace {

using testing::ReadChunks;
using testing::ReadLogFile;

class LogFileTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::CreateFolders("C:\\Logs")); }
  static std::vector<std::uint8_t> Bytes(const std::string& path) {
    // A missing file reads as empty, so the size checks in the tests report it.
    return platform::ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
  }
};

TEST_F(LogFileTest, ChunksArePaddedToFourAndTheHeaderCarriesTheLocalMinute) {
  // A fixed time is needed because the header's minute is compared as text.
  clock().SetUnixSeconds(1362044820);  // 2013-02-28 09:47 UTC
  CChunkFile file;
  ASSERT_TRUE(file.Create("C:\\Logs\\a.tmp"));
  ASSERT_TRUE(file.WriteChunk(Tag("Cust"), std::string_view("Quorv")));
  // Four bytes are already a multiple of four, so this chunk must get no padding, unlike the
  // five-byte one before it.
  ASSERT_TRUE(file.WriteChunk(Tag("Comm"), std::string_view("abcd")));
  ASSERT_TRUE(file.WriteEnd());
  ASSERT_TRUE(file.Close());
  const std::vector<std::uint8_t> bytes = Bytes("C:\\Logs\\a.tmp");
  // The 36-byte header, then "Cust" with 8 + 8, "Comm" with 8 + 4 and the bare 8-byte end mark: 72
  // bytes. It must hold before the ranges below are cut out.
  ASSERT_EQ(bytes.size(), 36u + 8 + 8 + 8 + 4 + 8);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "PX315L01");
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 24), "201302280947") << "the machine's local time is UTC";
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 24, bytes.begin() + 36), std::vector<std::uint8_t>(12, 0));
  // "Cust", L = 8, five bytes and three zeros.
  const std::vector<std::uint8_t> cust = {'C', 'u', 's', 't', 0, 0, 0, 8, 'Q', 'u', 'o', 'r', 'v', 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 36, bytes.begin() + 52), cust);
  const std::vector<std::uint8_t> end = {'E', 'N', 'D', 'F', 0, 0, 0, 0};
  // The end mark is an ordinary chunk header with length 0 and no data.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 8, bytes.end()), end);
}

TEST_F(LogFileTest, AStreamedChunkIsPatchedToItsPaddedLength) {
  // The counts cover an empty chunk, one that needs three bytes of padding and one that is already
  // a multiple of four.
  for (const std::uint32_t count : {0u, 2049u, 20000u}) {
    CChunkFile file;
    ASSERT_TRUE(file.Create("C:\\Logs\\s.tmp"));
    ASSERT_TRUE(file.WriteChunk(Tag("PCDT"), std::string_view("pc")));
    // The length is not known when streaming starts, so the header goes out with 0 and is
    // corrected once the bytes have been counted.
    ASSERT_TRUE(file.WriteChunkHeader(Tag("LGDL"), 0));
    // The values run from 1 to 251 and are never 0, so a data byte cannot be mistaken for padding.
    // The odd period also makes a lost or repeated block of a round size visible.
    for (std::uint32_t i = 0; i < count; ++i) ASSERT_TRUE(file.PushByte(static_cast<std::uint8_t>(i % 251 + 1)));
    // PushByte adds no padding of its own. The caller pushes the zeros, and must do so before
    // patching, or the stored length would reach into the next chunk.
    for (std::uint32_t i = count; i < PaddedLength(count); ++i) ASSERT_TRUE(file.PushByte(0));
    // The patch changes bytes in the middle of the file. Writing must go on at the end afterwards,
    // which the "LGDR" chunk checks.
    ASSERT_TRUE(file.PatchChunkLength(Tag("LGDL"), PaddedLength(count)));
    ASSERT_TRUE(file.WriteChunk(Tag("LGDR"), std::string_view("r")));
    ASSERT_TRUE(file.WriteEnd());
    ASSERT_TRUE(file.Close());
    const auto chunks = ReadChunks(Bytes("C:\\Logs\\s.tmp"));
    ASSERT_EQ(chunks.size(), 4u) << count;
    EXPECT_EQ(chunks[1].tag, "LGDL");
    ASSERT_EQ(chunks[1].data.size(), PaddedLength(count)) << "2049 bytes are patched to 2052";
    for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(chunks[1].data[i], i % 251 + 1);
    EXPECT_EQ(chunks[2].tag, "LGDR") << "the next chunk follows the padded length at once";
    EXPECT_EQ(chunks[3].tag, "ENDF");
  }
}

TEST_F(LogFileTest, NoChunkIsFoundPastTheEndMark) {
  CChunkFile file;
  ASSERT_TRUE(file.Create("C:\\Logs\\e.tmp"));
  ASSERT_TRUE(file.WriteEnd());
  // The chunk really is written, so the failed search below shows that the search stops at "ENDF"
  // and not that the data is absent.
  ASSERT_TRUE(file.WriteChunk(Tag("LGDL"), std::string_view("late")));
  std::uint32_t length = 99;
  EXPECT_FALSE(file.FindChunk(Tag("LGDL"), &length));
  EXPECT_FALSE(file.PatchChunkLength(Tag("LGDL"), 4));
  // A failed search leaves the caller's variable as it was, here the 99 set beforehand.
  EXPECT_EQ(length, 99u);
  ASSERT_TRUE(file.Close());
}

TEST_F(LogFileTest, TheLogFileIsTheMagicAndAGzipStreamOfTheChunkFile) {
  CChunkFile file;
  ASSERT_TRUE(file.Create("C:\\Logs\\PX315_x.zlg.tmp"));
  std::string big;
  // 50000 bytes of repeating letters compress well, and a chunk this long takes the compressor
  // through far more data than the small chunks of the other tests.
  for (int i = 0; i < 50000; ++i) big += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(file.WriteChunk(Tag("PCDT"), big));
  ASSERT_TRUE(file.WriteEnd());
  ASSERT_TRUE(file.Close());
  // The bytes must be read now: CompressLog removes the chunk file when it succeeds.
  const std::vector<std::uint8_t> chunkBytes = Bytes("C:\\Logs\\PX315_x.zlg.tmp");
  EXPECT_EQ(CompressLog("C:\\Logs\\PX315_x.zlg.tmp", "C:\\Logs\\PX315_x.zlg"), 0);
  EXPECT_FALSE(platform::FileExists("C:\\Logs\\PX315_x.zlg.tmp")) << "the working files are gone";
  EXPECT_FALSE(platform::FileExists("C:\\Logs\\PX315_x.zlg.tmp.tmp"));
  const std::vector<std::uint8_t> zlg = Bytes("C:\\Logs\\PX315_x.zlg");
  // Stops the test before the 8-byte magic is cut off, which would be out of range on a shorter
  // file.
  ASSERT_GT(zlg.size(), 8u);
  EXPECT_EQ(std::string(zlg.begin(), zlg.begin() + 8), "PX315LZ1");
  EXPECT_EQ(ReadLogFile(zlg), chunkBytes) << "decompressed byte for byte";

  // The standard tool reads the stream after the magic.
  const std::vector<std::uint8_t> stream(zlg.begin() + 8, zlg.end());
  // The magic is left out because gzip expects its own header at the first byte.
  ASSERT_TRUE(platform::WriteWholeFile("C:\\Logs\\stream.gz", stream));
  // gzip runs as a separate process that knows nothing of "C:" paths, so it gets the host path.
  // With -t it unpacks the stream and checks its trailer without writing a file.
  const auto gzip = platform::testing::RunCommand({"/usr/bin/env", "gzip", "-t", platform::HostPath("C:\\Logs\\stream.gz").string()});
  EXPECT_EQ(gzip.exitCode, 0) << gzip.out;
}

TEST_F(LogFileTest, AMissingWorkingFileLeavesNothingUnderTheFinalName) {
  // The two steps report a missing input with different codes, and neither may create the final
  // file before its input is open.
  EXPECT_EQ(CompressLog("C:\\Logs\\none.tmp", "C:\\Logs\\none.zlg"), kCompressOpenChunkFailed);
  EXPECT_EQ(WrapCompressed("C:\\Logs\\none.gz", "C:\\Logs\\none.zlg"), kWrapOpenGzipFailed);
  EXPECT_FALSE(platform::FileExists("C:\\Logs\\none.zlg"));
  ASSERT_TRUE(platform::WriteWholeFile("C:\\Logs\\some.gz", std::vector<std::uint8_t>{1, 2, 3}));
  // The input exists this time, so the code has to come from the final file, whose folder is
  // missing. The three bytes need not be a real gzip stream for that.
  EXPECT_EQ(WrapCompressed("C:\\Logs\\some.gz", "C:\\Missing\\some.zlg"), kWrapOpenFinalFailed);
}

TEST_F(LogFileTest, NamesCarryTheMinuteAndTheSerialAndNeverMeetAnother) {
  clock().SetUnixSeconds(1362044820);  // 2013-02-28 09:47
  const std::string first = MakeLogFilePath("C:\\Logs", platform::UnixSeconds());
  EXPECT_EQ(first, "C:\\Logs\\PX315_20130228_0947.zlg");
  // MakeLogFilePath only picks a name. The test creates the file itself, as a collection would.
  ASSERT_TRUE(platform::WriteWholeFile(first, std::vector<std::uint8_t>{1}));
  // Moves the file as well as making the new name, so the plain name is free again within the same
  // minute.
  const std::string prefixed = AddSerialPrefix(first, 15);
  EXPECT_EQ(prefixed, "C:\\Logs\\No15_PX315_20130228_0947.zlg");
  EXPECT_TRUE(platform::FileExists(prefixed));
  // A second collection in the same minute from the same printer.
  const std::string second = MakeLogFilePath("C:\\Logs", platform::UnixSeconds());
  ASSERT_TRUE(platform::WriteWholeFile(second, std::vector<std::uint8_t>{2}));
  const std::string secondPrefixed = AddSerialPrefix(second, 15);
  // The same serial and minute would give the same prefixed name twice. The second file must get a
  // different one, or it would replace the first collection.
  EXPECT_NE(secondPrefixed, prefixed);
  EXPECT_EQ(platform::ReadWholeFile(prefixed), std::vector<std::uint8_t>{1}) << "the first file is kept";
  EXPECT_EQ(platform::ReadWholeFile(secondPrefixed), std::vector<std::uint8_t>{2});
  // While a collection's working file exists its name is not handed out.
  ASSERT_TRUE(platform::WriteWholeFile("C:\\Logs\\PX315_20130228_0947.zlg.tmp", std::vector<std::uint8_t>{3}));
  // Only the ".tmp" file exists under the plain name, yet that is enough to make it count as
  // taken, and the next name gets "_2". Otherwise two collections could write to one working file.
  EXPECT_EQ(MakeLogFilePath("C:\\Logs", platform::UnixSeconds()), "C:\\Logs\\PX315_20130228_0947_2.zlg");
}

}  // namespace
}  // namespace maint
