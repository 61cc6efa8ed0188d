// The checker's row kernels against their plain references: the run-length
// decoder on random records and on the edges (runs that cross the row's
// end, records cut short, a control at the record's end), and the density
// rows on random rows of every length, both plane strides and wrapping
// counts.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

#include "raster/row_dots.h"
#include "raster/run_length_row.h"
#include "viewer/vlp_codes.h"

namespace viewer {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Both decoders on the same record: the same code, and on success the same
// end and line.
void ExpectSameDecoding(const Bytes& record, std::size_t available, std::size_t lineBytes, std::size_t start,
                        int wantCode = 1) {
  const std::span<const std::uint8_t> payload(record.data(), std::min(available, record.size()));
  Bytes fast(lineBytes, 0xA5), plain(lineBytes, 0xA5);
  const RunLengthRow got = DecodeRunLengthRow(payload, record.size(), fast, start);
  const RunLengthRow want = DecodeRunLengthRowReference(payload, record.size(), plain, start);
  ASSERT_EQ(got.code, want.code);
  if (wantCode != 1) {
    EXPECT_EQ(got.code, wantCode);
  }
  if (got.code != 0) return;
  EXPECT_EQ(got.end, want.end);
  EXPECT_EQ(fast, plain);
}

TEST(RasterKernelsTest, RunLengthEdges) {
  struct Case {
    const char* name;
    Bytes record;
    std::size_t available;  // payload bytes present
    std::size_t lineBytes, start;
    int code;
    std::size_t end;  // with code 0
  } cases[] = {
      {"a literal and a repeat", {0x02, 1, 2, 3, 0xFE, 9}, 6, 10, 0, 0, 6},
      {"from the left offset", {0x00, 7}, 2, 10, 4, 0, 5},
      {"a repeat of 129", {0x80, 0xFF}, 2, 129, 0, 0, 129},
      {"a literal of 128 fills the row", [] { Bytes r(129, 0x11); r[0] = 0x7F; return r; }(), 129, 128, 0, 0, 128},
      {"a repeat crossing the row's end", {0xFD, 4}, 2, 5, 2, kVlpRepeatOverflow, 0},
      {"a literal crossing the row's end", {0x03, 1, 2, 3, 4}, 5, 5, 2, kVlpLiteralOverflow, 0},
      {"a repeat control as the last byte ends the row", {0x01, 5, 6, 0xF0}, 4, 10, 0, 0, 2},
      {"a record cut before a control", {0x00, 1, 0x00, 2}, 2, 10, 0, kVlpRunLengthIncomplete, 0},
      {"a record cut after a repeat control", {0xFE, 3, 0x00}, 1, 10, 0, kVlpRepeatIncomplete, 0},
      {"a literal longer than its record", {0x05, 1, 2}, 3, 10, 0, kVlpLiteralIncomplete, 0},
      {"a literal cut where the data ends", {0x02, 1, 2, 3}, 3, 10, 0, kVlpLiteralIncomplete, 0},
      {"an empty record", {}, 0, 10, 3, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::span<const std::uint8_t> payload(c.record.data(), c.available);
    Bytes line(c.lineBytes);
    const RunLengthRow got = DecodeRunLengthRow(payload, c.record.size(), line, c.start);
    EXPECT_EQ(got.code, c.code);
    if (c.code == 0) {
      EXPECT_EQ(got.end, c.end);
    }
    ExpectSameDecoding(c.record, c.available, c.lineBytes, c.start, c.code);
  }
}

TEST(RasterKernelsTest, RunLengthRandomRecordsMatchTheReference) {
  std::mt19937 random(315);
  for (int n = 0; n < 4000; ++n) {
    // Records of random runs, some of them longer than the row, some cut.
    Bytes record;
    const int runs = static_cast<int>(random() % 12);
    for (int r = 0; r < runs; ++r) {
      const auto control = static_cast<std::uint8_t>(random());
      record.push_back(control);
      const std::size_t payload = control & 0x80 ? 1 : control + 1u;
      for (std::size_t k = 0; k < payload; ++k) record.push_back(static_cast<std::uint8_t>(random() & 0x0F));
    }
    if (!record.empty() && random() % 4 == 0) record.resize(random() % record.size());  // ends mid-run
    const std::size_t available = random() % 5 == 0 && !record.empty() ? random() % record.size() : record.size();
    const std::size_t lineBytes = 1 + random() % 700;
    SCOPED_TRACE(n);
    ExpectSameDecoding(record, available, lineBytes, random() % lineBytes);
  }
}

TEST(RasterKernelsTest, RowDotsMatchTheReference) {
  std::mt19937 random(208);
  Bytes line(300);
  for (const int fill : {-1, -2, 0x00, 0xFF}) {
    // -1 random bytes, -2 sparse dots between blank stretches.
    for (std::size_t i = 0; i < line.size(); ++i)
      line[i] = fill == -1   ? static_cast<std::uint8_t>(random())
                : fill == -2 ? static_cast<std::uint8_t>(i % 70 < 50 ? 0 : 1u << (random() % 8))
                             : static_cast<std::uint8_t>(fill);
    for (const std::size_t stride : {1u, 4u}) {
      for (std::size_t offset = 0; offset < 3; ++offset) {
        for (std::size_t count = 0; count + offset <= line.size(); count += count < 80 ? 1 : 37) {
          // Densities near 255 wrap as bytes do.
          Bytes fast(line.size() * stride);
          for (std::uint8_t& b : fast) b = static_cast<std::uint8_t>(250 + random() % 6);
          Bytes plain = fast;
          const std::uint64_t got = AddRowDots(line.data() + offset, count, fast.data() + offset % stride, stride);
          const std::uint64_t want =
              AddRowDotsReference(line.data() + offset, count, plain.data() + offset % stride, stride);
          ASSERT_EQ(got, want) << "fill " << fill << " stride " << stride << " count " << count;
          ASSERT_EQ(fast, plain) << "fill " << fill << " stride " << stride << " count " << count;
        }
      }
    }
  }
}

TEST(RasterKernelsTest, RowDotsReferenceCountsEveryBitOnce) {
  // Worked by hand: 0x81 has two dots, 0xFF eight, 0x10 one.
  const Bytes line = {0x81, 0x00, 0xFF, 0x10};
  Bytes density(4 * 4, 0);
  density[8] = 255;  // wraps: 255 + 8 = 7
  EXPECT_EQ(AddRowDotsReference(line.data(), line.size(), density.data(), 4), 11u);
  EXPECT_EQ(density, (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace viewer
