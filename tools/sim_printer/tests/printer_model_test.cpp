// The simulated printer's state: a fresh printer, adjustments, blocks, clock.
#include "printer_model.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// hasTime follows the type, as in a parsed job: for type 1 the time argument is set but not marked
// as present.
CommandJob Job(std::uint8_t type, std::uint8_t byte7, std::uint32_t time, std::vector<CommandRecord> records) {
  CommandJob job;
  job.type = type;
  job.byte7 = byte7;
  job.hasTime = type == 2;
  job.time = time;
  job.records = std::move(records);
  return job;
}

// Lays out the 32 payload bytes of record 46: eight words, high byte first, with word i at bytes
// 4i to 4i+3. K = -4 therefore puts FF FF FF FC at bytes 4 to 7. The first word is fixed at 5 and
// the last at 0.
CommandRecord Firing(std::int32_t k, std::int32_t m, std::int32_t c, std::int32_t y, int platen, int reset) {
  CommandRecord r{46, Bytes(32, 0)};
  const std::int32_t words[8] = {5, k, m, c, y, platen, reset, 0};
  for (int i = 0; i < 8; ++i)
    for (int b = 0; b < 4; ++b)
      r.payload[static_cast<std::size_t>(4 * i + b)] = static_cast<std::uint8_t>(words[i] >> (24 - 8 * b));
  return r;
}

TEST(PrinterModelTest, AFreshPrinterAnswersItsDocumentedValues) {
  PrinterModel m;
  // 946684800 is 2000-01-01 00:00:00 UTC. Ticks are milliseconds, so 61000 gives 00:01:01 below,
  // after the year 0x07D0 (2000).
  EXPECT_EQ(m.Clock(0), 946684800);
  EXPECT_EQ(m.DateBytes(61000), (std::array<std::uint8_t, 8>{0x07, 0xD0, 1, 1, 0, 1, 1, 0})) << "61 s after power-on";
  const auto serial = m.Block(0x8013);
  ASSERT_TRUE(serial.has_value());
  EXPECT_EQ(serial->size(), 64u);
  EXPECT_EQ(Bytes(serial->begin() + 28, serial->begin() + 32), (Bytes{0x01, 0xE0, 0xA6, 0xE1}));  // 31500001
  for (std::uint32_t code : {0x8000u, 0x8007u, 0x800Fu, 0x8014u}) EXPECT_FALSE(m.Block(code)) << code;
  std::vector<CommandEffect> effects;
  const auto frames = m.Apply(Job(1, 0, 0, {{27, {5}}}), 0, effects);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], VersionFrame({1, 0, 3, 15}));
}

TEST(PrinterModelTest, AdjustmentsChangeTheStateTheBlocksShow) {
  PrinterModel m;
  std::vector<CommandEffect> effects;
  // White heads (byte7 2), left platen; then a reset of the right platen.
  EXPECT_TRUE(m.Apply(Job(2, 2, 1700000000, {{22, {}}, Firing(-4, 0, 3, 1, 0, 0)}), 5000, effects).empty());
  // The reset word wins over the values: the sevens sent with it must not reach the right platen,
  // whose four bytes are zero in the block below, and the left platen keeps its own.
  m.Apply(Job(2, 2, 1700000000, {Firing(7, 7, 7, 7, 1, 1)}), 5000, effects);
  const auto white = m.Block(0x8003);
  EXPECT_EQ(Bytes(white->begin(), white->begin() + 8), (Bytes{0xFC, 0, 3, 1, 0, 0, 0, 0}));
  // The job set the clock at tick 5000; 2000 ms later it reads two seconds more.
  EXPECT_EQ(m.Clock(7000), 1700000002);
  // Alignment offsets add up and stop at the signed byte's ends.
  m.Apply(Job(2, 0, 1700000000, {{63, {1, 0xF4, 6, 0}}, {63, {1, 0xF4, 6, 0}}}), 0, effects);
  // 0xF4 is -12 as a signed byte, applied twice; Y is 6 + 6.
  EXPECT_EQ(m.alignX[kRight], -24);
  EXPECT_EQ(m.alignY[kRight], 12);
  // The first round already reaches -128 and 127. The other nineteen show that further steps stay
  // there and do not wrap round.
  for (int i = 0; i < 20; ++i) m.Apply(Job(2, 0, 0, {{63, {0, 0x80, 0x7F, 0}}}), 0, effects);
  EXPECT_EQ(m.alignX[kLeft], -128);
  EXPECT_EQ(m.alignY[kLeft], 127);
  const auto block = m.Block(0x8001);
  EXPECT_EQ((*block)[54], 0x80);
  EXPECT_EQ((*block)[55], 0xE8);  // -24
  // What the printer refuses, it says.
  effects.clear();
  // Apply appends to the effects, hence the clear before it. Each of the four records leaves one
  // effect, in the order of the records, so one refusal does not keep the next from being looked
  // at. The log request is refused because byte7 is 0; the next test sends 2 and gets a log.
  m.Apply(Job(1, 0, 0, {Firing(1, 1, 1, 1, 0, 0), {28, {0, 0, 0x90, 0}}, {35, Bytes(20)}, {99, {}}}), 0, effects);
  ASSERT_EQ(effects.size(), 4u);
  EXPECT_EQ(effects[0].text, "firing adjustment with values out of range: ignored");
  EXPECT_EQ(effects[1].text, "unknown block 0x9000: no reply");
  EXPECT_EQ(effects[2].text, "log request without a side: no reply");
  EXPECT_EQ(effects[3].text, "command 99 not known here: skipped");
}

TEST(PrinterModelTest, EachSideKeepsItsOwnBoundedLog) {
  PrinterModel m;
  std::vector<CommandEffect> effects;
  // The job's own time sets the clock before the entry is written, which is why the log line can
  // be compared with an exact date.
  m.Apply(Job(2, 1, 946684800, {{63, {1, 2, 0, 0}}}), 0, effects);
  EXPECT_NE(m.log[kRight].find("2000-01-01 00:00:00 alignment right platen moved by X 2 Y 0 to X 2 Y 0\n"),
            std::string::npos);
  EXPECT_EQ(m.log[kLeft].find("alignment"), std::string::npos);
  const auto frames = m.Apply(Job(2, 2, 946684800, {{35, Bytes(20)}}), 0, effects);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0][16], 'P') << "the right side's log, from its title";
  // The entries carry 200000 characters of text between them. Whatever is dropped to keep the
  // bound, the title line has to stay in front.
  for (int i = 0; i < 5000; ++i) m.Log(0, std::string(40, 'e'));
  EXPECT_LE(m.log[kLeft].size(), kMaxLogBytes);
  EXPECT_TRUE(m.log[kLeft].starts_with("PX-315 SIMULATED PRINTER LOG SIDE L\n"));
}

}  // namespace
}  // namespace sim
