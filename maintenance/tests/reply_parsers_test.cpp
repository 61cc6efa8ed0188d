// The version, date, log-version and log-data frame parsers.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "channel/reply_parsers.h"
#include "maintenance/maint_codes.h"

namespace maint {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds bytes to a parser; the result of every byte.
template <typename Parse>
std::vector<std::int32_t> Feed(const Bytes& bytes, Parse parse) {
  // One state serves the whole stream, so what an earlier frame leaves behind, such as a dropped
  // wrong length, acts on the bytes after it.
  FrameParseState s;
  std::vector<std::int32_t> results;
  for (std::uint8_t b : bytes) results.push_back(parse(s, b));
  return results;
}

int Count(const std::vector<std::int32_t>& results, std::int32_t code) {
  return static_cast<int>(std::count(results.begin(), results.end(), code));
}

// The leading 0x11 is not a frame start and must be skipped. Length 0x0010 is 16 payload bytes,
// read as four numbers with the high byte first: 00 02 00 03 gives 0x00020003, and FF FF FF FE
// checks that the top bit survives.
TEST(ReplyParsers, VersionGivesFourBigEndianNumbers) {
  const Bytes frame = {0x11, 0x40, 0x04, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03,
                       0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFE};
  std::array<std::uint32_t, 4> version{};
  const auto results = Feed(frame, [&](FrameParseState& s, std::uint8_t b) { return ParseVersionByte(s, b, version); });
  // Completion has to fall on the last payload byte and be reported once, because a caller takes
  // the numbers at that moment.
  EXPECT_EQ(results.back(), kParseComplete);
  EXPECT_EQ(Count(results, kParseComplete), 1);
  EXPECT_EQ(version, (std::array<std::uint32_t, 4>{1, 0x00020003, 0x12345678, 0xFFFFFFFE}));
}

// The date parser answers a wrong length by looking for the next frame, not by failing. The nine
// payload bytes 1 to 9 contain no 0x40, so none of them can pass for a frame start, and the type
// 0x04 frame has the right length of 8 but still must not count as a date.
TEST(ReplyParsers, DateOfAWrongLengthIsDroppedAndTheNextFrameRead) {
  // A date frame of length 9 with its payload, another type's frame, then a
  // good date frame.
  Bytes stream = {0x40, 0x05, 0x00, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x40, 0x04, 0x00, 0x08, 0xAA};
  const Bytes good = {0x40, 0x05, 0x00, 0x08, 0x20, 0x24, 0x01, 0x31, 0x23, 0x59, 0x00, 0x07};
  stream.insert(stream.end(), good.begin(), good.end());
  std::array<std::uint8_t, 8> date{};
  const auto results = Feed(stream, [&](FrameParseState& s, std::uint8_t b) { return ParseDateByte(s, b, date); });
  EXPECT_EQ(Count(results, kParseComplete), 1);
  EXPECT_EQ(results.back(), kParseComplete);
  EXPECT_EQ(date, (std::array<std::uint8_t, 8>{0x20, 0x24, 0x01, 0x31, 0x23, 0x59, 0x00, 0x07}));
}

// Length 0x000F is 15, one short of the 16 bytes of four numbers. The frame is dropped without a
// refusal, unlike in the log-version and log-data parsers, so a caller sees neither result code.
TEST(ReplyParsers, VersionOfAWrongLengthIsDropped) {
  Bytes stream = {0x40, 0x04, 0x00, 0x0F};
  stream.resize(stream.size() + 15, 0x01);
  std::array<std::uint32_t, 4> version{};
  const auto results = Feed(stream, [&](FrameParseState& s, std::uint8_t b) { return ParseVersionByte(s, b, version); });
  EXPECT_EQ(Count(results, kParseComplete), 0);
  EXPECT_EQ(Count(results, kParseRefused), 0);
}

TEST(ReplyParsers, LogVersionOfAWrongLengthIsRefused) {
  std::array<std::uint8_t, 16> logVersion{};
  FrameParseState s;
  // Length 0x0011 is 17, one more than the output holds. The header itself still gives kParseMore;
  // the refusal comes with the first payload byte.
  for (std::uint8_t b : Bytes{0x40, 0x0A, 0x00, 0x11}) EXPECT_EQ(ParseLogVersionByte(s, b, logVersion), kParseMore);
  EXPECT_EQ(ParseLogVersionByte(s, 'V', logVersion), kParseRefused);
  EXPECT_EQ(s.state, 4);  // stays: the caller gives up

  Bytes good = {0x40, 0x0A, 0x00, 0x10, 'V', '1', '.', '2'};
  good.resize(good.size() + 12, 0xCC);
  // Feed starts with a fresh state, which is needed here because `s` stays at 4 after the refusal.
  const auto results =
      Feed(good, [&](FrameParseState& st, std::uint8_t b) { return ParseLogVersionByte(st, b, logVersion); });
  EXPECT_EQ(results.back(), kParseComplete);
  EXPECT_EQ(logVersion[0], 'V');
  EXPECT_EQ(logVersion[3], '2');
  EXPECT_EQ(logVersion[15], 0xCC);
}

// A log-data frame: sequence 7, `dataLength`, the flag, data area 0x5A.
Bytes LogFrame(std::uint32_t dataLength, std::uint8_t last, std::uint16_t length = 1020) {
  // The header takes 4 bytes, and the 1020 payload bytes are 4 of sequence, 4 of data length, 4
  // with the flag first, and 1008 of data area. `length` changes only the two length bytes: 1016
  // writes 03 F8, but the vector still has 1024 bytes.
  Bytes f = {0x40, 0x06, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 0, 0, 0, 7,
             static_cast<std::uint8_t>(dataLength >> 24), static_cast<std::uint8_t>(dataLength >> 16),
             static_cast<std::uint8_t>(dataLength >> 8), static_cast<std::uint8_t>(dataLength), last, 0, 0, 0};
  f.resize(4 + 1020, 0x5A);
  return f;
}

// The data area holds 1008 bytes, and only the first `dataLength` of them are log bytes. With 300,
// the other 708 give kParseFrameByte. With 1008, the frame's last byte is also a log byte but is
// reported as kParseComplete, so only 1007 kParseData results are counted. The last-frame flag is
// 1 in all four cases, so it does not decide the final code.
TEST(ReplyParsers, LogDataMarksItsLogBytesAndItsEnd) {
  struct Case {
    std::uint32_t dataLength;
    int logBytes;          // kParseData results
    std::int32_t lastCode; // the frame's last byte
  };
  for (const Case& c : {Case{0, 0, kParseFrameByte}, Case{300, 300, kParseFrameByte}, Case{1007, 1007, kParseFrameByte},
                        Case{1008, 1007, kParseComplete}}) {
    LogFrameFields fields;
    const auto results =
        Feed(LogFrame(c.dataLength, 1), [&](FrameParseState& s, std::uint8_t b) { return ParseLogDataByte(s, b, fields); });
    EXPECT_EQ(Count(results, kParseData), c.logBytes) << c.dataLength;
    EXPECT_EQ(results.back(), c.lastCode) << c.dataLength;
    EXPECT_EQ(Count(results, kParseRefused), 0);
    EXPECT_EQ(fields.sequence, 7u);
    EXPECT_EQ(fields.dataLength, c.dataLength);
    EXPECT_EQ(fields.lastFrame, 1);
  }
}

// The first value is one above the 1008 bytes of the data area; the larger ones check that the
// limit holds over the full 32-bit range.
TEST(ReplyParsers, LogDataNeverAnnouncesMoreThanItCarries) {
  for (std::uint32_t dataLength : {1009u, 0x10000u, 0xFFFFFFFFu}) {
    LogFrameFields fields;
    FrameParseState s;
    const Bytes frame = LogFrame(dataLength, 0);
    std::int32_t result = kParseMore;
    std::size_t at = 0;
    // `at` is raised once more after the refusing byte, so it ends as the number of bytes fed:
    // index 11 is refused and `at` is 12, which is 4 header bytes, 4 of sequence and 4 of data
    // length.
    for (; at < frame.size() && result != kParseRefused; ++at) result = ParseLogDataByte(s, frame[at], fields);
    EXPECT_EQ(result, kParseRefused) << dataLength;
    EXPECT_EQ(at, 4u + 8) << "refused at the byte that completes the data length";
  }
}

TEST(ReplyParsers, LogDataOfAWrongLengthIsRefusedAtItsFirstPayloadByte) {
  LogFrameFields fields;
  FrameParseState s;
  const Bytes frame = LogFrame(10, 0, 1016);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ParseLogDataByte(s, frame[i], fields), kParseMore);
  // 0x9C stands in for the frame's own zero byte, so that the sequence shows whether the byte was
  // taken in before the refusal.
  EXPECT_EQ(ParseLogDataByte(s, 0x9C, fields), kParseRefused);
  EXPECT_EQ(fields.sequence, 0x9Cu);  // the byte still entered the sequence
}

TEST(ReplyParsers, AStateFromOutsideNeverReadsPastTheOutputs) {
  std::array<std::uint32_t, 4> version{};
  std::array<std::uint8_t, 8> date{};
  std::array<std::uint8_t, 16> logVersion{};
  // The second field is the right payload length for each parser, so the state alone is wrong. 4 +
  // 1020 is the first position after the longest payload. Each parser must go back to state 0 and
  // ask for more instead of using the state as an index into its output.
  LogFrameFields fields;
  // States below the payload's first or past its last byte.
  for (std::int32_t state : {-5, 4 + 1020, 1 << 30}) {
    FrameParseState s{state, 16};
    EXPECT_EQ(ParseVersionByte(s, 1, version), kParseMore);
    EXPECT_EQ(s.state, 0);
    s = {state, 8};
    EXPECT_EQ(ParseDateByte(s, 1, date), kParseMore);
    EXPECT_EQ(s.state, 0);
    s = {state, 16};
    EXPECT_EQ(ParseLogVersionByte(s, 1, logVersion), kParseMore);
    EXPECT_EQ(s.state, 0);
    s = {state, 1020};
    EXPECT_EQ(ParseLogDataByte(s, 1, fields), kParseMore);
    EXPECT_EQ(s.state, 0);
  }
}

}  // namespace
}  // namespace maint
