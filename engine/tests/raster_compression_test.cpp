// The run-length coder byte for byte, and zlib rows read back by zlib itself.
#include "raster_compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "layer_rebuild.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Repeat(std::size_t n, std::uint8_t b) { return Bytes(n, b); }
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Code(const Bytes& row) {
  Bytes out(RunLengthBound(row.size()));
  const auto length = CompressRunLength(row, out);
  EXPECT_TRUE(length);
  out.resize(length.value_or(0));
  return out;
}

TEST(RunLengthTest, CodesTheRowsOfTheFormatExactly) {
  constexpr std::uint8_t A = 0x11, B = 0x22, C = 0x33, b = 0x5A;
  const struct {
    const char* name;
    Bytes row;
    Bytes code;
  } cases[] = {
      {"300 equal bytes: two full pieces and 46", Repeat(300, b), {0x82, b, 0x82, b, 0xD3, b}},
      {"128 equal bytes: a full piece and a one-byte rest", Repeat(128, b), {0x82, b, 0x00, b}},
      {"129 equal bytes", Repeat(129, b), {0x82, b, 0xFF, b}},
      {"3 equal bytes start a run", Repeat(3, b), {0xFE, b}},
      {"A B C C C", {A, B, C, C, C}, {0x01, A, B, 0xFE, C}},
      {"A A: the last two bytes never start a run", {A, A}, {0x01, A, A}},
      {"A B B: two equal bytes stay literal", {A, B, B}, {0x02, A, B, B}},
      {"run then a two-byte tail", Join({Repeat(5, b), {A, B}}), {0xFC, b, 0x01, A, B}},
      {"run then an equal pair", Join({Repeat(4, A), {B, B}}), {0xFD, A, 0x01, B, B}},
  };
  for (const auto& c : cases) EXPECT_EQ(Code(c.row), c.code) << c.name;
}

TEST(RunLengthTest, LiteralRunsHoldAtMost128Bytes) {
  Bytes row;
  for (int i = 0; i < 130; ++i) row.push_back(static_cast<std::uint8_t>(i));
  const Bytes code = Code(row);
  // 128 literals, then the two tail bytes: 127 + 2 exceeds one run.
  ASSERT_EQ(code.size(), 132u);
  EXPECT_EQ(code[0], 127);
  EXPECT_EQ(code[129], 1);
  EXPECT_EQ(code[130], 128);
  EXPECT_EQ(code[131], 129);
  EXPECT_EQ(testing::DecodeRunLength(code, row.size()), row);
}

// The coder as the format defines it, one byte at a time, with no limit on
// its output; `furthest` is the last position it wrote.
struct Reference {
  Bytes out;
  std::size_t length = 0;
  std::size_t furthest = 0;
};
Reference ReferenceCode(const Bytes& in) {
  const std::size_t n = in.size();
  Reference r;
  r.out.assign(2 * n + 16, 0);
  std::size_t control = 0, next = 1, literal = 0, i = 0;
  auto put = [&](std::size_t at, std::uint8_t v) {
    r.out[at] = v;
    r.furthest = std::max(r.furthest, at);
  };
  auto close = [&] {
    put(control, static_cast<std::uint8_t>(literal - 1));
    control = next;
    next = control + 1;
    literal = 0;
  };
  while (n - i >= 3 && next < n) {
    if (in[i] == in[i + 1] && in[i] == in[i + 2]) {
      if (literal) close();
      std::size_t j = i;
      while (j < n && in[j] == in[i]) ++j;
      std::size_t run = j - i;
      while (run > 127) {
        put(control++, 0x82);
        put(control++, in[i]);
        run -= 127;
      }
      put(control++, static_cast<std::uint8_t>(1 - static_cast<int>(run)));
      put(control++, in[i]);
      next = control + 1;
      i = j;
    } else {
      if (literal == 128) close();
      put(next++, in[i++]);
      ++literal;
    }
  }
  if (i < n && next < n) {
    if (literal + (n - i) > 127 && literal) close();
    while (i < n) {
      put(next++, in[i++]);
      ++literal;
    }
    close();
  }
  r.length = next - 1;
  return r;
}

// Rows of runs and literals from a small alphabet, so that runs of every
// length and accidental triples meet the word-wide searches at every offset.
Bytes RandomRow(std::mt19937& rng) {
  static const std::size_t kLengths[] = {0, 1, 2, 3, 7, 8, 9, 127, 128, 129, 130, 200, 255, 256, 257, 600};
  std::size_t n = kLengths[rng() % std::size(kLengths)];
  if (rng() % 2) n = rng() % 700;
  Bytes row;
  while (row.size() < n) {
    const std::uint8_t b = static_cast<std::uint8_t>(rng() % (rng() % 2 ? 3 : 256));
    const std::size_t kind = rng() % 4;
    std::size_t k = kind == 0 ? 1 + rng() % 300 : kind == 1 ? 1 + rng() % 4 : 1;
    while (k-- && row.size() < n) row.push_back(b);
  }
  return row;
}

TEST(RunLengthTest, WordWideCoderMatchesTheByteWiseDefinition) {
  std::mt19937 rng(315);
  for (int t = 0; t < 4000; ++t) {
    const Bytes row = RandomRow(rng);
    const Reference ref = ReferenceCode(row);

    Bytes roomy(RunLengthBound(row.size()), 0);
    const auto length = CompressRunLength(row, roomy);
    ASSERT_TRUE(length) << "row " << t;
    ASSERT_EQ(*length, ref.length) << "row " << t;
    ASSERT_TRUE(std::equal(roomy.begin(), roomy.begin() + static_cast<std::ptrdiff_t>(ref.length), ref.out.begin()))
        << "row " << t;
    if (ref.length + 1 < row.size()) {  // a code short enough to be used is complete
      const Bytes code(roomy.begin(), roomy.begin() + static_cast<std::ptrdiff_t>(*length));
      EXPECT_EQ(testing::DecodeRunLength(code, row.size()), row) << "row " << t;
    }

    // In a buffer as long as the row the coder misses only codes that would
    // never be used: a code is used only when it is at least two bytes
    // shorter than the row.
    Bytes tight(row.size(), 0);
    const auto tightLength = CompressRunLength(row, tight);
    if (ref.furthest >= row.size() && row.size() > 0) {
      EXPECT_FALSE(tightLength) << "row " << t;
      EXPECT_GE(ref.length + 1, row.size()) << "row " << t;
    } else {
      ASSERT_EQ(tightLength, ref.length) << "row " << t;
    }
  }
}

TEST(RunLengthTest, NeverWritesPastItsBuffer) {
  // 197 bytes without three equal in a row, then a run of three: the
  // byte-wise coder reaches one byte past a 200-byte buffer here.
  Bytes row;
  for (int i = 0; i < 197; ++i) row.push_back(static_cast<std::uint8_t>(i % 2 ? i : 0));
  row.insert(row.end(), {9, 9, 9});
  ASSERT_GE(ReferenceCode(row).furthest, row.size());
  std::vector<std::uint8_t> storage(row.size() + 8, 0xEE);
  const auto length = CompressRunLength(row, std::span(storage).first(row.size()));
  EXPECT_FALSE(length);
  for (std::size_t i = row.size(); i < storage.size(); ++i) EXPECT_EQ(storage[i], 0xEE) << i;
}

TEST(ZlibRowTest, RowsAreCompleteStreamsThatZlibReadsBack) {
  std::mt19937 rng(7);
  auto coder = ZlibRowCoder::Create();
  ASSERT_TRUE(coder);
  for (int t = 0; t < 50; ++t) {
    Bytes row(1 + rng() % 400);
    for (auto& b : row) b = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : 0);
    Bytes out(row.size() + 64);
    const auto length = coder->compress(row, out);
    ASSERT_TRUE(length);
    ASSERT_GE(*length, 2u);
    // Deflate at the default level: CMF 0x78, FLG 0x9C.
    EXPECT_EQ(out[0], 0x78);
    EXPECT_EQ(out[1], 0x9C);
    Bytes back(row.size());
    uLongf backLength = static_cast<uLongf>(back.size());
    ASSERT_EQ(uncompress(back.data(), &backLength, out.data(), static_cast<uLong>(*length)), Z_OK);
    EXPECT_EQ(back, row);
  }
}

TEST(ZlibRowTest, AStreamThatDoesNotFitIsRefused) {
  std::mt19937 rng(9);
  Bytes row(256);
  for (auto& b : row) b = static_cast<std::uint8_t>(rng());
  Bytes out(row.size());
  EXPECT_FALSE(CompressZlib(row, out));
  Bytes roomy(row.size() + 64);
  EXPECT_TRUE(CompressZlib(row, roomy));
}

}  // namespace
}  // namespace engine
