// Reply frames byte by byte, and how a reply is cut into pieces.
#include "reply_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace sim {
namespace {

TEST(ReplyFramesTest, FramesAreLaidOutAsTheToolReadsThem) {
  // A frame is '@', its type and a two-byte length of what follows, high byte first. For the data
  // block that is 4 bytes of code, 4 of side, 4 of count, 5 of data and 4 of sum, 21 in all. The
  // fifth data byte is summed as a word filled up with zeros, 0x05000000.
  EXPECT_EQ(VersionFrame({1, 0, 3, 15}), (Bytes{'@', 4, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 15}));
  EXPECT_EQ(DateFrame({0x07, 0xD0, 1, 2, 3, 4, 5, 0}), (Bytes{'@', 5, 0, 8, 0x07, 0xD0, 1, 2, 3, 4, 5, 0}));
  // Five data bytes: the sum is 0x01020304 + 0x05000000.
  EXPECT_EQ(DataBlockFrame(0x8013, 2, Bytes{1, 2, 3, 4, 5}),
            (Bytes{'@', 7, 0, 21, 0, 0, 0x80, 0x13, 0, 0, 0, 2, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0x06, 0x02, 0x03, 0x04}));
}

TEST(ReplyFramesTest, ALogIsCutIntoFramesOf1008DataBytes) {
  // 1018 characters make one full frame and one with 10. Both are 1024 bytes: 4 of head, 12 of
  // sequence, count and last flag, and 1008 of data. The length says 1020 even in the last frame,
  // so only the count tells where the text stops.
  const std::string log(1008 + 10, 'x');
  const auto frames = LogDataFrames(log);
  ASSERT_EQ(frames.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(frames[i].size(), 1024u);
    EXPECT_EQ(Bytes(frames[i].begin(), frames[i].begin() + 4), (Bytes{'@', 6, 0x03, 0xFC}));  // 1020
    EXPECT_EQ(frames[i][7], i) << "sequence";
  }
  EXPECT_EQ(Bytes(frames[0].begin() + 8, frames[0].begin() + 13), (Bytes{0, 0, 0x03, 0xF0, 0}));  // 1008, not last
  EXPECT_EQ(Bytes(frames[1].begin() + 8, frames[1].begin() + 13), (Bytes{0, 0, 0, 10, 1}));       // 10, last
  EXPECT_EQ(frames[1][16 + 9], 'x');
  EXPECT_EQ(frames[1][16 + 10], 0) << "the rest of the area is zero";
  EXPECT_EQ(LogDataFrames("").size(), 1u) << "an empty log is one flagged frame";
}

TEST(ReplyFramesTest, AReplyGoesOutInPiecesOfAtMost512BytesFromBlockBoundaries) {
  const Bytes version = VersionFrame({1, 2, 3, 4});
  // Each piece is 4 status bytes and a block of 512. The 20-byte frame is filled up with zeros, so
  // the second one starts a new piece instead of following at byte 20.
  const auto pieces = ReplyPieces({version, version}, {}, 0);
  ASSERT_EQ(pieces.size(), 2u) << "each frame starts a 512-byte block";
  for (const auto& p : pieces) {
    ASSERT_EQ(p.size(), 516u);
    EXPECT_EQ(Bytes(p.begin(), p.begin() + 4), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Bytes(p.begin() + 4, p.begin() + 24), version);
    EXPECT_EQ(p[24], 0);
  }
  const auto log = ReplyPieces(LogDataFrames("abc"), {}, 0);
  EXPECT_EQ(log.size(), 2u) << "a log frame fills two blocks exactly";

  // The 2 asks for two status errors ahead of the reply. The first two flags spoil length and sum,
  // the third, used below, cuts the frame. The true length is 12 + 4 + 4 = 20, and the offsets
  // skip the piece's 4 status bytes. The data byte stays right, so only length and sum disagree
  // with it.
  const auto damaged = ReplyPieces({DataBlockFrame(0x8001, 0, Bytes{0, 0, 0, 1})}, {true, true, false}, 2);
  ASSERT_EQ(damaged.size(), 3u);
  EXPECT_EQ(damaged[0], (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(damaged[1], (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(damaged[2][4 + 3], 21) << "length 20 says 21";
  EXPECT_EQ(damaged[2][4 + 19], 1) << "the data byte";
  EXPECT_EQ(damaged[2][4 + 23], 2) << "sum 1 says 2";
  const auto cut = ReplyPieces({version}, {false, false, true}, 0);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].size(), 4u + 10u) << "half the frame, unpadded";
}

}  // namespace
}  // namespace sim
