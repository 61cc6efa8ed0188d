// The printer's reading of command jobs, from bytes laid out by hand.
#include "command_job.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A type 1 start is these eight bytes, with the type at index 5, the letter at 6 and byte7 at 7. A
// type 2 start goes on with four bytes of time, twelve in all.
const Bytes kRequestStart = {0x1B, '|', '1', '0', '@', 0x01, 'D', 0x00};
const Bytes kJobEnd = {0x1B, '|', '1', '0', '$', 0x00, 0x00, 0x00};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(CommandJobTest, TheDateRequestReadsAsOneInformationRecord) {
  // 8 + 8 + 8 bytes. The record is 0x40, code 0x1B (27), the length 0x0001 with its high byte
  // first, and one payload byte. The three zeros after it only fill up to a multiple of four and
  // must not show up in the payload.
  const Bytes job = Join({kRequestStart, {0x40, 0x1B, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00}, kJobEnd});
  ASSERT_EQ(job.size(), 24u);
  EXPECT_EQ(ClassifyJob(job), JobKind::Command);
  CommandJob parsed;
  ASSERT_EQ(ParseCommandJob(job, parsed), kCommandJobOk);
  EXPECT_EQ(parsed.type, 1);
  EXPECT_FALSE(parsed.hasTime);
  ASSERT_EQ(parsed.records.size(), 1u);
  EXPECT_EQ(parsed.records[0].code, 27);
  EXPECT_EQ(parsed.records[0].payload, Bytes{0x04});
}

TEST(CommandJobTest, TheFiringAdjustmentCarriesItsSideTimeAndWords) {
  // White heads, right platen, words 5, 2, 0, -4, 4, 1, 0, 0; time 0x65000000.
  const Bytes start = {0x1B, '|', '1', '0', '@', 0x02, 'D', 0x02, 0x00, 0x00, 0x00, 0x65};
  // The words have their high byte first, so FF FF FF FC is -4. The time in the start is the other
  // way round: 00 00 00 65 reads as 0x65000000.
  const Bytes words = {0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFC,
                       0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 0, 0,    0,    0,    0};
  // 12 + 4 + 4 + 32 + 8 = 60 bytes. Code 0x16 (22) has length 0 but still counts as a record,
  // which puts the firing words (0x2E, 46) at index 1.
  const Bytes job = Join({start, {0x40, 0x16, 0x00, 0x00}, {0x40, 0x2E, 0x00, 0x20}, words, kJobEnd});
  ASSERT_EQ(job.size(), 60u);
  CommandJob parsed;
  ASSERT_EQ(ParseCommandJob(job, parsed), kCommandJobOk);
  EXPECT_EQ(parsed.byte7, 2);
  EXPECT_TRUE(parsed.hasTime);
  EXPECT_EQ(parsed.time, 0x65000000u);
  ASSERT_EQ(parsed.records.size(), 2u);
  EXPECT_EQ(parsed.records[1].code, 46);
  EXPECT_EQ(parsed.records[1].payload, words);
}

TEST(CommandJobTest, KindsOfJob) {
  // The 1200 zeros in front must not hide the print start behind them. Whatever is not empty and
  // has no proper command start counts as a print job, even the three bytes of a start that breaks
  // off at its escape.
  const Bytes printJob = Join({Bytes(1200, 0), {0x1B, '|', '1', '0', '@', 0x02, 'H', 0, 0, 0, 0, 0}});
  const Bytes oldCommandLetter = {0x1B, '|', '1', '0', '@', 0x00, 'D', 0x00};
  EXPECT_EQ(ClassifyJob({}), JobKind::Empty);
  EXPECT_EQ(ClassifyJob(printJob), JobKind::Print);
  EXPECT_EQ(ClassifyJob(oldCommandLetter), JobKind::Print) << "type 0 goes to the checker";
  EXPECT_EQ(ClassifyJob(Bytes{0, 0, 0x1B}), JobKind::Print);
}

TEST(CommandJobTest, BadJobsGiveTheirCodes) {
  // Neighbouring cases differ in one point. "No end" has a whole record and then nothing, while a
  // record is "cut" when its length asks for more than is left: 4 with two bytes there, or 0xFFFF
  // with none. The block read of 3 bytes lies wholly inside the job, so its size is what gets
  // refused. A type 2 start needs twelve bytes and the cut one has nine.
  struct Case {
    const char* what;
    Bytes job;
    int code;
  } cases[] = {
      {"no job end", Join({kRequestStart, {0x40, 0x1B, 0x00, 0x01, 0x05, 0, 0, 0}}), kCommandJobNoEnd},
      {"record past the end", Join({kRequestStart, {0x40, 0x1C, 0x00, 0x04, 0x00, 0x00}}), kCommandJobRecordCut},
      {"length past the end", Join({kRequestStart, {0x40, 0x1C, 0xFF, 0xFF}}), kCommandJobRecordCut},
      {"block read of 3 bytes", Join({kRequestStart, {0x40, 0x1C, 0x00, 0x03, 0x80, 0x01, 0x00, 0x00}, kJobEnd}),
       kCommandJobBadPayload},
      {"stray byte", Join({kRequestStart, {0x41}, kJobEnd}), kCommandJobBadItem},
      {"escape that is no job end", Join({kRequestStart, {0x1B, '|', '1', '0', '@'}}), kCommandJobBadItem},
      {"job end cut", Join({kRequestStart, {0x1B, '|', '1', '0', '$', 0}}), kCommandJobRecordCut},
      {"bytes after the end", Join({kRequestStart, kJobEnd, {0x40}}), kCommandJobAfterEnd},
      {"side start cut", Bytes{0x1B, '|', '1', '0', '@', 0x02, 'D', 0x01, 0x00}, kCommandJobRecordCut},
      {"print letter", Bytes{0x1B, '|', '1', '0', '@', 0x02, 'B', 0, 0, 0, 0, 0}, kCommandJobNotCommand},
      {"no start", Bytes{0x40, 0x1B, 0, 1}, kCommandJobNoStart},
  };
  for (const auto& c : cases) {
    CommandJob parsed;
    EXPECT_EQ(ParseCommandJob(c.job, parsed), c.code) << c.what;
  }
  // Unknown codes are kept for the printer to skip; zero bytes between
  // records are skipped.
  CommandJob parsed;
  // Code 0x63 (99) with length 2 takes AA BB and leaves the zeros around it alone. Zeros after the
  // job end are accepted too, whereas the 0x40 there in the table above is an error.
  const Bytes unknown = Join({kRequestStart, {0, 0, 0, 0, 0x40, 0x63, 0x00, 0x02, 0xAA, 0xBB, 0, 0}, kJobEnd, {0, 0}});
  ASSERT_EQ(ParseCommandJob(unknown, parsed), kCommandJobOk);
  ASSERT_EQ(parsed.records.size(), 1u);
  EXPECT_EQ(parsed.records[0].payload, (Bytes{0xAA, 0xBB}));
}

}  // namespace
}  // namespace sim
