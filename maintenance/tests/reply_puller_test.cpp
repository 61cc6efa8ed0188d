// The status word, the retry rules of the channel and the reader, and the
// 512-byte block rule.
#include <gtest/gtest.h>

#include <numeric>

#include "channel/raw_read_value.h"
#include "channel/reply_puller.h"
#include "platform/testing/platform_fixture.h"
#include "scripted_reply_source.h"

namespace maint::testing {
namespace {

// Checks how one raw read is sorted into failed, empty, status error or reply, and how ReplyPuller
// turns a series of such reads into single bytes. The puller runs on a scripted source and a fake
// clock, so the tests can count reads and the 200 ms waits between them. Its two settings differ:
// the channel makes up to 30 reads and forgives one status error per byte, while the reader stops
// at the first error or after 15 empty reads. Replies begin on 512-byte boundaries, so the rest of
// a block is dropped before the next frame is read.
struct ClassifyCase {
  const char* name;
  bool ok;
  Bytes buffer;          // the buffer after the read (stale bytes included)
  std::uint32_t returned;
  RawAnswer answer;
  std::size_t replyBytes;
};

TEST(RawReadValue, SortsEachAnswer) {
  // The largest buffer is 4 status bytes and 512 reply bytes; a claimed 517 is more than that and
  // makes the whole read count as failed.
  Bytes full(516, 0);
  const ClassifyCase cases[] = {
      {"read failed", false, {0, 0, 0, 0, 9}, 5, RawAnswer::Failed, 0},
      {"status word only", true, {0, 0, 0, 0}, 4, RawAnswer::Empty, 0},
      {"one reply byte", true, {0, 0, 0, 0, 9}, 5, RawAnswer::Reply, 1},
      {"nothing returned, stale status byte not read", true, {1, 0, 0, 0}, 0, RawAnswer::Empty, 0},
      {"short answer with a status error", true, {1, 0}, 2, RawAnswer::StatusError, 0},
      {"status error with reply bytes", true, {2, 0, 0, 0, 9}, 5, RawAnswer::StatusError, 0},
      {"only byte 0 of the status counts", true, {0, 7, 7, 7, 9}, 5, RawAnswer::Reply, 1},
      {"a full piece", true, full, 516, RawAnswer::Reply, 512},
      {"more than the buffer holds", true, full, 517, RawAnswer::Failed, 0},
  };
  for (const ClassifyCase& c : cases) {
    // The returned size decides which bytes count, not the buffer's size. With 0 returned, a stale
    // status of 1 is ignored and the answer is Empty; with 2 returned, byte 0 is there and already
    // makes a StatusError. A reply has the returned size less 4, so 5 gives one byte.
    const RawReadPiece piece = ClassifyRawRead({c.ok, c.returned}, c.buffer);
    EXPECT_EQ(piece.answer, c.answer) << c.name;
    EXPECT_EQ(piece.reply.size(), c.replyBytes) << c.name;
  }
}

// A ready value needs a good read that returned at least byte 0, and that byte must be zero; bytes
// 1 to 3 may hold anything. The last case claims 5 bytes for a 4-byte buffer and is not ready.
TEST(RawReadValue, ReadyOnlyWhenByteZeroWasReturnedAndIsZero) {
  EXPECT_TRUE(IsReadyValue({true, 4}, Bytes{0, 1, 1, 1}));
  EXPECT_TRUE(IsReadyValue({true, 1}, Bytes{0, 0, 0, 0}));
  EXPECT_FALSE(IsReadyValue({true, 4}, Bytes{1, 0, 0, 0}));
  EXPECT_FALSE(IsReadyValue({false, 4}, Bytes{0, 0, 0, 0}));
  EXPECT_FALSE(IsReadyValue({true, 0}, Bytes{0, 0, 0, 0}));
  EXPECT_FALSE(IsReadyValue({true, 5}, Bytes{0, 0, 0, 0}));
}

class ReplyPullerTest : public platform::testing::PlatformTest {
 protected:
  // Milliseconds of fake time since the fixture was built, so the tests do not depend on the
  // clock's first value.
  std::uint64_t elapsed() const { return clock_.TickMs() - start_; }
  // Mutable access for the const helper above.
  platform::testing::FakeClock& clock_ = clock();
  std::uint64_t start_ = clock().TickMs();
};

std::vector<Answer> Repeat(const Answer& a, int n) { return std::vector<Answer>(static_cast<std::size_t>(n), a); }

// The reply comes on the last read allowed. The 30 reads have 29 waits between them, 29 * 200 =
// 5800 ms. The second byte comes from the piece already held, so the read count stays at 30.
TEST_F(ReplyPullerTest, ChannelWaitsThirtyReadsForTheFirstByte) {
  ScriptedReplySource source(Repeat(Empty(), 29));
  source.Add(Reply(Bytes{0x40, 0x41}));
  ReplyPuller channel(source, kChannelPull);
  std::uint8_t b = 0;
  EXPECT_EQ(channel.ReadByte(&b), kReadByte);
  EXPECT_EQ(b, 0x40);
  EXPECT_EQ(elapsed(), 29u * 200);
  EXPECT_EQ(channel.ReadByte(&b), kReadByte);
  EXPECT_EQ(b, 0x41);
  EXPECT_EQ(source.reads(), 30);
}

// Empty and failed reads share one count: 15 of each use up the 30. No wait follows the last read,
// and the reply scripted behind them must stay unread.
TEST_F(ReplyPullerTest, ChannelTimesOutAfterThirtyEmptyOrFailedReads) {
  std::vector<Answer> script = Repeat(Empty(), 15);
  const auto failed = Repeat(Failed(), 15);
  script.insert(script.end(), failed.begin(), failed.end());
  ScriptedReplySource source(script);
  source.Add(Reply(Bytes{1}));
  ReplyPuller channel(source, kChannelPull);
  std::uint8_t b = 0;
  EXPECT_EQ(channel.ReadByte(&b), kReadTimeout);
  EXPECT_EQ(source.reads(), 30);
  EXPECT_EQ(elapsed(), 29u * 200);
}

// The first byte uses its one pardon on Status(1) and arrives after a single wait. The second byte
// gets a new pardon, which the next Status(1) uses up, so Status(3) is reported as
// kReadStatusError.
TEST_F(ReplyPullerTest, ChannelForgivesOneStatusErrorPerByte) {
  ScriptedReplySource source({Status(1), Reply(Bytes{0x77}), Status(1), Status(3)});
  ReplyPuller channel(source, kChannelPull);
  std::uint8_t b = 0;
  EXPECT_EQ(channel.ReadByte(&b), kReadByte);
  EXPECT_EQ(b, 0x77);
  EXPECT_EQ(elapsed(), 200u);
  EXPECT_EQ(channel.ReadByte(&b), kReadStatusError);
}

TEST_F(ReplyPullerTest, ReaderGivesUpAtTheFirstErrorAndAfterFifteenEmptyReads) {
  {
    ScriptedReplySource source({Status(1), Reply(Bytes{1})});
    ReplyPuller reader(source, kReaderPull);
    std::uint8_t b = 0;
    // The reader has no result of its own for a status error or a failed read: both come back as
    // kReadTimeout after one read, though a good reply is next in the script.
    EXPECT_EQ(reader.ReadByte(&b), kReadTimeout);
    EXPECT_EQ(source.reads(), 1);
  }
  {
    ScriptedReplySource source({Failed(), Reply(Bytes{1})});
    ReplyPuller reader(source, kReaderPull);
    std::uint8_t b = 0;
    EXPECT_EQ(reader.ReadByte(&b), kReadTimeout);
    EXPECT_EQ(source.reads(), 1);
  }
  {
    ScriptedReplySource source(Repeat(Empty(), 14));
    source.Add(Reply(Bytes{5}));
    ReplyPuller reader(source, kReaderPull);
    std::uint8_t b = 0;
    EXPECT_EQ(reader.ReadByte(&b), kReadByte);
    EXPECT_EQ(b, 5);
  }
  // The case before has already moved the clock by its 14 waits, so the time is measured from
  // here.
  const std::uint64_t before = elapsed();
  ScriptedReplySource source(Repeat(Empty(), 15));
  source.Add(Reply(Bytes{5}));
  ReplyPuller reader(source, kReaderPull);
  std::uint8_t b = 0;
  EXPECT_EQ(reader.ReadByte(&b), kReadTimeout);
  EXPECT_EQ(source.reads(), 15);
  EXPECT_EQ(elapsed() - before, 14u * 200);
}

// A 20-byte version reply, then the next reply one block later.
Bytes TwoReplies() {
  // The 0xEE filler differs from the bytes of both replies, so a skip that ends at the wrong place
  // shows up in the next byte read.
  Bytes stream(1024, 0xEE);
  const Bytes version = {0x40, 4, 0, 16, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4};
  std::copy(version.begin(), version.end(), stream.begin());
  stream[512] = 0x40;
  stream[513] = 5;
  return stream;
}

TEST_F(ReplyPullerTest, ChannelDropsTheRestOfTheBlockAfterAFrame) {
  ScriptedReplySource source(Pieces(TwoReplies()));
  ReplyPuller channel(source, kChannelPull);
  Bytes frame(20);
  for (std::uint8_t& b : frame) ASSERT_EQ(channel.ReadByte(&b), kReadByte);
  EXPECT_EQ(channel.consumed(), 20u);
  // Of the first 512-byte block 20 bytes are used, so 492 must go. The count then starts again at
  // 0, which makes the next frame's skip relative to its own block.
  EXPECT_EQ(channel.SkipToBlockEnd(), kReadByte);
  EXPECT_EQ(channel.consumed(), 0u);
  std::uint8_t b = 0;
  ASSERT_EQ(channel.ReadByte(&b), kReadByte);
  EXPECT_EQ(b, 0x40);  // byte 512: 492 bytes were dropped
  ASSERT_EQ(channel.ReadByte(&b), kReadByte);
  EXPECT_EQ(b, 5);
}

// After 1024 bytes the count is a multiple of 512, so there is no rest to drop. Without this case
// a whole good block would be lost. The call returns kReadTimeout here too, so that result alone
// does not tell a real time-out from an empty skip, and the count is left at 1024.
TEST_F(ReplyPullerTest, ChannelSkipsNothingOnABlockBoundary) {
  ScriptedReplySource source(Pieces(Bytes(1024, 1)));
  ReplyPuller channel(source, kChannelPull);
  std::uint8_t b = 0;
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(channel.ReadByte(&b), kReadByte);
  const int reads = source.reads();
  EXPECT_EQ(channel.SkipToBlockEnd(), kReadTimeout);  // made no read
  EXPECT_EQ(source.reads(), reads);
  EXPECT_EQ(channel.consumed(), 1024u);
}

TEST_F(ReplyPullerTest, ResetForgetsTheBufferedPieceAndTheCount) {
  ScriptedReplySource source({Reply(Bytes{1, 2, 3}), Reply(Bytes{9})});
  ReplyPuller channel(source, kChannelPull);
  std::uint8_t b = 0;
  ASSERT_EQ(channel.ReadByte(&b), kReadByte);
  // Bytes 2 and 3 are still held and must be lost with the reset, so that the next ReadByte asks
  // the source again and gets 9.
  channel.ResetRead();
  EXPECT_EQ(channel.consumed(), 0u);
  ASSERT_EQ(channel.ReadByte(&b), kReadByte);
  EXPECT_EQ(b, 9);
}

TEST_F(ReplyPullerTest, DrainReadsUntilTheTimeOut) {
  ScriptedReplySource source(Pieces(Bytes(700, 3)));
  ReplyPuller channel(source, kChannelPull);
  EXPECT_EQ(channel.Drain(), kReadTimeout);
  // 700 bytes come as pieces of 512 and 188, which takes two reads; the 30 empty ones after them
  // are the channel's time-out.
  EXPECT_EQ(source.reads(), 2 + 30);
}

// The seven bytes arrive in one piece and are used as 2, 4 and 1. The helpers return 1 for a
// complete number and 0 when the bytes run out part way.
TEST_F(ReplyPullerTest, ReaderNumbersAreBigEndian) {
  ScriptedReplySource source({Reply(Bytes{0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 0x01})});
  ReplyPuller reader(source, kReaderPull);
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  EXPECT_EQ(ReadU16(reader, &u16), 1);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(ReadU32(reader, &u32), 1);
  EXPECT_EQ(u32, 0x89ABCDEFu);
  EXPECT_EQ(ReadU32(reader, &u32), 0);  // one byte left
}

TEST_F(ReplyPullerTest, WaitFrameSkipsTheBlocksOfOtherFrames) {
  Bytes stream(1024, 0);
  stream[0] = 0x40;
  stream[1] = 5;  // a date frame
  stream[512] = 0x40;
  stream[513] = 7;
  stream[514] = 0xAB;
  ScriptedReplySource source(Pieces(stream));
  ReplyPuller reader(source, kReaderPull);
  // Block 0 holds frame type 5, so the rest of it is skipped and the type is tested again at byte
  // 512. On success the reader stands just behind the type byte, and the next byte is the first of
  // the length field.
  EXPECT_EQ(WaitFrame(reader, 7), 1);
  std::uint8_t b = 0;
  ASSERT_EQ(reader.ReadByte(&b), kReadByte);
  EXPECT_EQ(b, 0xAB);
}

TEST_F(ReplyPullerTest, WaitFrameGivesUpAfterFifteenBlocks) {
  // Each block starts with 0x40 0x40, a frame of type 0x40 and never 7. One read brings one block,
  // and the sixteenth block shows that the limit ends the search, not the end of the stream.
  ScriptedReplySource source(Pieces(Bytes(512 * 16, 0x40)));
  ReplyPuller reader(source, kReaderPull);
  EXPECT_EQ(WaitFrame(reader, 7), 0);
  EXPECT_EQ(source.reads(), 15);
}

TEST_F(ReplyPullerTest, ReaderSkipCountsTheFrameBytes) {
  Bytes stream(1024);
  std::iota(stream.begin(), stream.end(), std::uint8_t{0});
  ScriptedReplySource source(Pieces(stream));
  ReplyPuller reader(source, kReaderPull);
  Bytes head(30);
  ASSERT_EQ(ReadBytes(reader, head), 1);
  // This skip relies on the count the caller passes, not on the puller's own: 30 drops 482 bytes.
  // The later call with 512 drops nothing, although only one byte of the second block has been
  // read by then.
  SkipToBlockEnd(reader, 30);
  std::uint8_t b = 0;
  ASSERT_EQ(reader.ReadByte(&b), kReadByte);
  EXPECT_EQ(b, stream[512]);
  SkipToBlockEnd(reader, 512);  // on a boundary: nothing dropped
  ASSERT_EQ(reader.ReadByte(&b), kReadByte);
  EXPECT_EQ(b, stream[513]);
}

}  // namespace
}  // namespace maint::testing
