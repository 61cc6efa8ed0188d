// Data-block replies: the frame parser, the channel's block read, the
// reader's CBlockReply and the values taken out of two blocks.
#include <gtest/gtest.h>

#include "channel/block_frame.h"
#include "channel/block_reply.h"
#include "channel/printer_blocks.h"
#include "platform/testing/platform_fixture.h"
#include "print_data_format.h"
#include "scripted_reply_source.h"

namespace maint::testing {
namespace {

// Block 0x8001, second value 0x55, data 01 02 03 04 05: the word sum is
// 0x01020304 + 0x05000000 = 0x06020304.
const Bytes kGoodPayload = {0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, 0x55, 0x00, 0x00, 0x00, 0x05,
                            0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x02, 0x03, 0x04};
// The frame is 40 07, a big-endian length and the payload. The length 0x15 is 21 bytes: 12 of
// block head, 5 of data and 4 of checksum. It reads kGoodPayload, so it must stay defined after it
// in this file.
const Bytes kGoodFrame = [] {
  Bytes f = {0x40, 0x07, 0x00, 0x15};
  f.insert(f.end(), kGoodPayload.begin(), kGoodPayload.end());
  return f;
}();

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The expected codes follow the frame's parts: 0 for the four header bytes, 3 for the twelve bytes
// of block head, 1 for each data byte, 3 for the first three checksum bytes and 2 for the last.
// After that the parser is searching again, yet the block's values can still be read.
TEST(BlockFrameParser, GivesTheCodeOfEveryByte) {
  BlockFrameParser parser;
  std::vector<std::int32_t> codes;
  for (std::uint8_t b : kGoodFrame) codes.push_back(parser.ParseBlockByte(b));
  const std::vector<std::int32_t> expected = {0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                                              1, 1, 1, 1, 1, 3, 3, 3, 2};
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(parser.GetBlockValues().blockCode, 0x8001u);
  EXPECT_EQ(parser.GetBlockValues().secondValue, 0x55u);
  EXPECT_EQ(parser.GetBlockValues().dataLength, 5u);
  EXPECT_EQ(parser.GetBlockValues().checksum, 0x06020304u);
  EXPECT_TRUE(parser.searching());
}

// Length 0x10 is the 12-byte head plus the 4-byte checksum, so the parser has to go from the head
// straight to the checksum without reporting a data byte.
TEST(BlockFrameParser, ReadsABlockWithoutData) {
  BlockFrameParser parser;
  const Bytes frame = {0x40, 0x07, 0x00, 0x10, 0, 0, 0x80, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<std::int32_t> codes;
  for (std::uint8_t b : frame) codes.push_back(parser.ParseBlockByte(b));
  EXPECT_EQ(codes.back(), kParseComplete);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kParseData), 0);
  EXPECT_EQ(parser.GetBlockValues().blockCode, 0x8002u);
}

class BlockReplyTest : public platform::testing::PlatformTest {};

struct ReadResultOf {
  bool ok;
  Bytes frame, data;
  std::uint32_t code, checksum;
};

ReadResultOf ReadThroughChannel(std::vector<Answer> script) {
  ScriptedReplySource source(std::move(script));
  ReplyPuller channel(source, kChannelPull);
  ReadResultOf r{};
  r.ok = ReadBlockReply(channel, r.frame, r.data, &r.code, &r.checksum);
  return r;
}

// The two bytes in front belong to no frame and must be skipped. The frame copy is the payload,
// checksum included, without the four header bytes.
TEST_F(BlockReplyTest, ChannelReadsOneBlockFrame) {
  const ReadResultOf r = ReadThroughChannel(Pieces(Join({Bytes{0x00, 0x13}, kGoodFrame})));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.frame, kGoodPayload);
  EXPECT_EQ(r.data, (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(r.code, 0x8001u);
  EXPECT_EQ(r.checksum, 0x06020304u);
}

TEST_F(BlockReplyTest, ADroppedFrameLeavesNothingInTheNextFramesCopies) {
  // Data length 9 in a frame of length 0x15 (5 data bytes): dropped.
  const Bytes wrongLength = {0x40, 0x07, 0x00, 0x15, 0xDE, 0xAD, 0xBE, 0xEF, 0x11, 0x11, 0x11,
                             0x11, 0x00, 0x00, 0x00, 0x09, 0x99, 0x99, 0x99};
  // Shorter than the block head: length 15 with data length 0xFFFFFFFF.
  const Bytes tooShort = {0x40, 0x07, 0x00, 0x0F, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00,
                          0xFF, 0xFF, 0xFF, 0xFF, 0x77, 0x77, 0x77, 0x77};
  // The odd fillers (DE AD BE EF, 99, 77) would show up in the frame or data copy if a dropped
  // frame left bytes behind. Length 15 is one short of the 16 bytes that head and checksum need.
  for (const Bytes& bad : {wrongLength, tooShort}) {
    const ReadResultOf r = ReadThroughChannel(Pieces(Join({bad, kGoodFrame})));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.frame, kGoodPayload);
    EXPECT_EQ(r.data, (Bytes{1, 2, 3, 4, 5}));
  }
}

// 40 05 does not start a block frame, so the time-out counts as no block rather than a failure. A
// caller must therefore look at the code as well as the returned true.
TEST_F(BlockReplyTest, ATimeOutBeforeAnyFrameGivesBlockCodeZero) {
  const ReadResultOf r = ReadThroughChannel({Reply(Bytes{0x40, 0x05, 0x00})});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.code, 0u);
  EXPECT_TRUE(r.frame.empty());
  EXPECT_TRUE(r.data.empty());
}

TEST_F(BlockReplyTest, ATimeOutInsideAFrameIsAFailure) {
  // The cuts fall in different parts: 3 in the frame header, 10 in the block head, 18 after two of
  // the five data bytes, and the last one byte before the checksum ends.
  for (std::size_t cut : {std::size_t{3}, std::size_t{10}, std::size_t{18}, kGoodFrame.size() - 1}) {
    const ReadResultOf r = ReadThroughChannel({Reply(std::span(kGoodFrame).first(cut))});
    EXPECT_FALSE(r.ok) << cut;
  }
}

TEST_F(BlockReplyTest, AStatusErrorIsAFailure) {
  const ReadResultOf r = ReadThroughChannel({Status(1), Status(1)});
  EXPECT_FALSE(r.ok);
}

// The reader takes the frame by its data length whatever the frame's own
// length field says (the right 0x15, one more, none, the largest), and
// drops the rest of the frame's block.
TEST_F(BlockReplyTest, ReaderReadsTheFrameByItsDataLengthAndDropsTheRestOfItsBlock) {
  for (const std::uint16_t length : {0x15, 0x16, 0x00, 0xFFFF}) {
    SCOPED_TRACE(length);
    Bytes frame = kGoodFrame;
    frame[2] = static_cast<std::uint8_t>(length >> 8);
    frame[3] = static_cast<std::uint8_t>(length);
    // The first 4 + 508 bytes fill one 512-byte block, so the frame starts exactly at the second.
    // It takes 25 bytes, and the resize fills the other 487 with 0xEE.
    Bytes stream = Join({Bytes{0x40, 0x05, 0x00, 0x08}, Bytes(508, 0), frame});
    stream.resize(1024, 0xEE);
    stream.push_back(0x42);  // the first byte of the next block
    ScriptedReplySource source(Pieces(stream));
    ReplyPuller reader(source, kReaderPull);
    CBlockReply reply;
    ASSERT_TRUE(reply.Read(reader));
    EXPECT_EQ(reply.GetCode(), 0x8001u);
    EXPECT_EQ(reply.secondValue(), 0x55u);
    EXPECT_EQ(reply.GetChecksum(), 0x06020304u);
    EXPECT_EQ(Bytes(reply.GetBlockData().begin(), reply.GetBlockData().end()), (Bytes{1, 2, 3, 4, 5}));
    // Getting 0x42 next shows that the 0xEE filler was dropped, and that nothing of the following
    // block was taken with it.
    std::uint8_t b = 0;
    ASSERT_EQ(reader.ReadByte(&b), kReadByte);
    EXPECT_EQ(b, 0x42);
  }
}

TEST_F(BlockReplyTest, ReaderHoldsNoMoreDataThanArrived) {
  // Frame length 0x15 announcing 0xFFFFFF00 data bytes, of which two come:
  // the read fails when the bytes stop, and keeps nothing.
  const Bytes frame = {0x40, 0x07, 0x00, 0x15, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00,
                       0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x02};
  ScriptedReplySource source(Pieces(frame));
  ReplyPuller reader(source, kReaderPull);
  CBlockReply reply;
  EXPECT_FALSE(reply.Read(reader));
  EXPECT_TRUE(reply.GetBlockData().empty());
}

TEST_F(BlockReplyTest, ReaderFailsWhenTheDataStopsShort) {
  // 18 bytes are the 4-byte header, the 12-byte head and two of the five announced data bytes.
  ScriptedReplySource source({Reply(std::span(kGoodFrame).first(18))});
  ReplyPuller reader(source, kReaderPull);
  CBlockReply reply;
  EXPECT_FALSE(reply.Read(reader));
}

TEST(BlockChecksum, IsTheWordSumOfTheData) {
  EXPECT_EQ(print_data::WordSum({}), 0u);
  const Bytes five = {1, 2, 3, 4, 5};
  EXPECT_EQ(print_data::WordSum(five), 0x06020304u);  // 0x01020304 + 0x05000000
  // The sum wraps at 32 bits: 0xFFFFFFFF + 2 gives 1.
  const Bytes wrapping = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x02};
  EXPECT_EQ(print_data::WordSum(wrapping), 1u);
}

TEST(PrinterBlocks, ValuesAreReadOnlyWithinTheData) {
  Bytes block(56, 0);
  block[54] = 0xFA;  // left: -6
  block[55] = 0x04;  // right: 4
  std::int8_t x = 99;
  ASSERT_TRUE(CurrentXFromBlock(block, false, &x));
  EXPECT_EQ(x, -6);
  ASSERT_TRUE(CurrentXFromBlock(block, true, &x));
  EXPECT_EQ(x, 4);
  // With 55 bytes the last index is 54, so the left value can still be read and the right one
  // cannot. The 99 set before the failing call shows that the output is left alone on failure.
  block.resize(55);
  EXPECT_TRUE(CurrentXFromBlock(block, false, &x));
  x = 99;
  EXPECT_FALSE(CurrentXFromBlock(block, true, &x));
  EXPECT_EQ(x, 99);

  Bytes serialBlock(32, 0);
  // Byte 31 is the low end of the serial number, so 32 bytes are the least that will do; one fewer
  // must fail.
  serialBlock[31] = 15;
  std::uint32_t serial = 0;
  ASSERT_TRUE(SerialNumberFromBlock(serialBlock, &serial));
  EXPECT_EQ(serial, 15u);
  serialBlock.resize(31);
  EXPECT_FALSE(SerialNumberFromBlock(serialBlock, &serial));
}

}  // namespace
}  // namespace maint::testing
