// The command jobs against bytes written out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "jobs/command_jobs.h"
#include "jobs/send_buffer.h"
#include "platform/testing/platform_fixture.h"

namespace maint {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies a job into one vector type, whatever container it came in (a std::array in one test
// below), so that gtest can compare and print it.
template <typename Job>
Bytes B(const Job& job) {
  return Bytes(job.begin(), job.end());
}

// The clock reads 0x65A1B2C3 seconds: little-endian C3 B2 A1 65.
class CommandJobsTest : public platform::testing::PlatformTest {
 protected:
  // Jobs that carry a time read this clock, so their expected bytes can be fixed. The jobs without
  // a time must come out the same whatever it reads.
  CommandJobsTest() { clock().SetUnixSeconds(0x65A1B2C3); }
};

TEST_F(CommandJobsTest, InformationRequests) {
  // Three parts of eight bytes: the start, one record and the end. The record is code 40 1B,
  // big-endian length 00 01, the data byte 04 and three zeros. The length leaves out the padding.
  EXPECT_EQ(B(MakeDateRequestJob()), (Bytes{0x1B, 0x7C, 0x31, 0x30, 0x40, 0x01, 0x44, 0x00,  //
                                            0x40, 0x1B, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00,  //
                                            0x1B, 0x7C, 0x31, 0x30, 0x24, 0x00, 0x00, 0x00}));
  // Differs from the date request in the data byte alone, 05 for 04.
  EXPECT_EQ(B(MakeVersionRequestJob()), (Bytes{0x1B, 0x7C, 0x31, 0x30, 0x40, 0x01, 0x44, 0x00,  //
                                               0x40, 0x1B, 0x00, 0x01, 0x05, 0x00, 0x00, 0x00,  //
                                               0x1B, 0x7C, 0x31, 0x30, 0x24, 0x00, 0x00, 0x00}));
}

TEST_F(CommandJobsTest, LogRequests) {
  Bytes logVersion = {0x1B, 0x7C, 0x31, 0x30, 0x40, 0x01, 0x44, 0x00, 0x40, 0x2C, 0x00, 0x14, 0xFF, 0x07};
  // The record's length 0x14 is 20 bytes: FF 07 and these 18 zeros. With the 8-byte start, the
  // 4-byte record header and the 8-byte end that makes 40.
  logVersion.resize(logVersion.size() + 18, 0x00);
  logVersion.insert(logVersion.end(), {0x1B, 0x7C, 0x31, 0x30, 0x24, 0x00, 0x00, 0x00});
  EXPECT_EQ(B(MakeLogVersionRequestJob()), logVersion);
  ASSERT_EQ(logVersion.size(), 40u);

  for (bool left : {true, false}) {
    // A job for one side has 02 at byte 5, the side at byte 7 (1 left, 2 right) and then four
    // bytes of time. This start is 12 bytes long, so the job is 44 bytes and not 40.
    Bytes logData = {0x1B, 0x7C, 0x31, 0x30, 0x40, 0x02, 0x44, static_cast<std::uint8_t>(left ? 0x01 : 0x02),
                     0xC3, 0xB2, 0xA1, 0x65, 0x40, 0x23, 0x00, 0x14, 0xFF, 0x07};
    logData.resize(logData.size() + 18, 0x00);
    logData.insert(logData.end(), {0x1B, 0x7C, 0x31, 0x30, 0x24, 0x00, 0x00, 0x00});
    ASSERT_EQ(logData.size(), 44u);
    EXPECT_EQ(B(MakeLogDataRequestJob(left)), logData) << left;
  }
}

TEST_F(CommandJobsTest, BlockRequestOnTheChannelCarriesTheSide) {
  // The two numbers have opposite byte orders: the time is little-endian, the block number 0x8013
  // goes out big-endian as 00 00 80 13.
  EXPECT_EQ(B(MakeBlockRequestJob(0x8013, false)),
            (Bytes{0x1B, 0x7C, 0x31, 0x30, 0x40, 0x02, 0x44, 0x02, 0xC3, 0xB2, 0xA1, 0x65,  //
                   0x40, 0x1C, 0x00, 0x04, 0x00, 0x00, 0x80, 0x13,                          //
                   0x1B, 0x7C, 0x31, 0x30, 0x24, 0x00, 0x00, 0x00}));
  std::array<std::uint8_t, 12> start{};
  MakeSideJobStart(start, true);
  EXPECT_EQ(B(start), (Bytes{0x1B, 0x7C, 0x31, 0x30, 0x40, 0x02, 0x44, 0x01, 0xC3, 0xB2, 0xA1, 0x65}));
}

TEST_F(CommandJobsTest, BlockRequestAsItsOwnJobHasNoTime) {
  // The same record as in the channel's request, but after the short start: 01 at byte 5, no side
  // and no time.
  const CBlockReadCmd command(0x8001);
  ASSERT_TRUE(command.complete());
  EXPECT_EQ(B(command.bytes()), (Bytes{0x1B, 0x7C, 0x31, 0x30, 0x40, 0x01, 0x44, 0x00,  //
                                       0x40, 0x1C, 0x00, 0x04, 0x00, 0x00, 0x80, 0x01,  //
                                       0x1B, 0x7C, 0x31, 0x30, 0x24, 0x00, 0x00, 0x00}));
}

// The arguments come as Y, then X, while the record holds platen, X, Y and a zero. Swapping them
// would still compile, so both cases use different values for the two.
TEST_F(CommandJobsTest, AlignmentAdjustmentTakesTheCodedValues) {
  // The builder sends the coded values unchanged: X -12 and Y 6 on the left
  // platen go out as 00 F4 06 00.
  EXPECT_EQ(B(MakeAdjustPosJob(false, 6, -12)),
            (Bytes{0x1B, 0x7C, 0x31, 0x30, 0x40, 0x02, 0x44, 0x00, 0xC3, 0xB2, 0xA1, 0x65,  //
                   0x40, 0x16, 0x00, 0x00,                                                  //
                   0x40, 0x3F, 0x00, 0x04, 0x00, 0xF4, 0x06, 0x00,                          //
                   0x1B, 0x7C, 0x31, 0x30, 0x24, 0x00, 0x00, 0x00}));
  const Bytes right = B(MakeAdjustPosJob(true, -12, 12));
  // The data begins at byte 20, after the 12-byte start, the empty 40 16 record and the 4-byte
  // record header. X 12 is 0C and Y -12 is F4.
  EXPECT_EQ(Bytes(right.begin() + 20, right.begin() + 24), (Bytes{0x01, 0x0C, 0xF4, 0x00}));
}

// Builds the expected firing job. The length 00 20 is fixed at 32 bytes, so callers must pass
// exactly eight words, which go out big-endian.
Bytes FiringJob(std::uint8_t byte7, std::initializer_list<std::uint32_t> words) {
  Bytes job = {0x1B, 0x7C, 0x31, 0x30, 0x40, 0x02, 0x44, byte7, 0xC3, 0xB2, 0xA1, 0x65,
               0x40, 0x16, 0x00, 0x00, 0x40, 0x2E, 0x00, 0x20};
  for (std::uint32_t w : words)
    job.insert(job.end(), {static_cast<std::uint8_t>(w >> 24), static_cast<std::uint8_t>(w >> 16),
                           static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)});
  job.insert(job.end(), {0x1B, 0x7C, 0x31, 0x30, 0x24, 0x00, 0x00, 0x00});
  return job;
}

TEST_F(CommandJobsTest, FiringAdjustment) {
  // White heads, right platen, patterns K 3, M 5, C 9, Y 1 chosen: the page
  // sends 5 - n, so c -4, m 0, y 4, k 2.
  const Bytes white = B(MakeFiringAdjustJob(true, true, -4, 0, 4, 2, false));
  // The arguments come as c, m, y, k, but the words after the leading 5 are k, m, c, y. The sixth
  // word is 1 for white heads and 0 for colour, the seventh is 1 for a reset.
  EXPECT_EQ(white, FiringJob(0x02, {5, 2, 0, 0xFFFFFFFC, 4, 1, 0, 0}));
  ASSERT_EQ(white.size(), 60u);
  // Byte 32 is the fourth word, 20 + 3 * 4: c as a 32-bit two's complement -4.
  EXPECT_EQ(Bytes(white.begin() + 32, white.begin() + 36), (Bytes{0xFF, 0xFF, 0xFF, 0xFC}));

  // Colour heads, left platen.
  EXPECT_EQ(B(MakeFiringAdjustJob(false, false, 1, 2, 3, 4, false)), FiringJob(0x01, {5, 4, 2, 1, 3, 0, 0, 0}));
}

TEST_F(CommandJobsTest, FiringResetSendsZeroValuesWhateverIsPassed) {
  // The four passed values are dropped, yet the platen at byte 7 and the head kind in the sixth
  // word must still be right, as they choose what is reset.
  EXPECT_EQ(B(MakeFiringAdjustJob(true, false, 3, -2, 4, -4, true)), FiringJob(0x01, {5, 0, 0, 0, 0, 1, 1, 0}));
  EXPECT_EQ(B(MakeFiringAdjustJob(false, true, 3, -2, 4, -4, true)), FiringJob(0x02, {5, 0, 0, 0, 0, 0, 1, 0}));
}

TEST(SendBuffer, RecordsArePaddedToFourBytes) {
  CSendBuff buffer;
  const std::uint8_t one[1] = {0xAB};
  const std::uint8_t five[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(buffer.AddRecord(print_data::CommandCode::CmdAdjustBegin));
  ASSERT_TRUE(buffer.AddRecord(print_data::CommandCode::CmdInfoRequest, one));
  ASSERT_TRUE(buffer.AddRecord(print_data::CommandCode::CmdJobName, five));
  // The records take 4, 8 and 12 bytes: five data bytes are padded to eight, but the length field
  // still says 5.
  EXPECT_EQ(B(buffer.bytes()), (Bytes{0x40, 0x16, 0x00, 0x00,                          //
                                      0x40, 0x1B, 0x00, 0x01, 0xAB, 0x00, 0x00, 0x00,  //
                                      0x40, 0x22, 0x00, 0x05, 1, 2, 3, 4, 5, 0, 0, 0}));
  // 0x10000 bytes are one more than the 16-bit length can hold. The record is refused whole, so
  // the buffer keeps its 24 bytes.
  EXPECT_FALSE(buffer.AddRecord(print_data::CommandCode::CmdJobName, std::vector<std::uint8_t>(0x10000)));
  EXPECT_EQ(buffer.bytes().size(), 24u);
}

}  // namespace
}  // namespace maint
