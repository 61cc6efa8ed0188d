// The colour data fuzz target's mutator: header fields take values readers
// know, bodies get the sizes their readers take.
#include "data_file_mutator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data_file_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kLead = 4, kHeader = 116, kMaxSize = 65536;

// The grid of a 17 x 17 x 17 table: 3, 4 or 5 values per entry for types 1,
// 2 and 3, one byte each for a type-1 table of depth 8, else two.
std::size_t GridBytes(std::int32_t type, std::int32_t depth) {
  const std::size_t channels = type == 1 ? 3 : type == 2 ? 4 : 5;
  return 17u * 17u * 17u * channels * (type == 1 && depth == 8 ? 1 : 2);
}

// An input: the target's leading bytes, a table's header and `body` bytes.
Bytes Input(std::int32_t type, std::int32_t depth, std::size_t body) {
  Bytes input = {1, 0x5A, 0xA5, 1};
  const Bytes header = engine::testing::DataFileHeaderBytes("Ostrel LUT File", type, depth);
  input.insert(input.end(), header.begin(), header.end());
  input.resize(kLead + kHeader + body, 0x40);
  return input;
}

// One mutation of `input` for each seed; `check` sees each result that kept
// the header's place (not a change of bytes anywhere in the input).
template <typename Check>
void MutateEach(const Bytes& input, unsigned seeds, Check check) {
  for (unsigned seed = 0; seed < seeds; ++seed) {
    Bytes data = input;
    data.resize(kMaxSize);
    bool wholeInput = false;
    // A byte mutator that flips one byte, as libFuzzer's might.
    const data_file_fuzz::ByteMutator flip = [&](std::uint8_t* bytes, std::size_t n, std::size_t max) {
      if (bytes == data.data()) wholeInput = true;
      if (n == 0) return std::min<std::size_t>(max, 1);
      bytes[(seed * 31) % n] ^= static_cast<std::uint8_t>(seed | 1);
      return n;
    };
    const std::size_t size = data_file_fuzz::MutateDataFile(data.data(), input.size(), kMaxSize, seed, kLead, flip);
    ASSERT_LE(size, kMaxSize);
    if (wholeInput) continue;
    ASSERT_GE(size, kLead + kHeader) << "seed " << seed;
    data.resize(size);
    check(seed, data);
  }
}

TEST(DataFileMutatorTest, HeaderFieldsTakeValuesReadersKnow) {
  const std::vector<std::string> signatures = {"Ostrel LUT File",         "Ostrel Gray File",
                                               "Ostrel Calibration File", "Ostrel Chroma File",
                                               "Ostrel Improve File",     "Ostrel AutoSetting File"};
  const Bytes input = Input(2, 10, GridBytes(2, 10));
  int headerChanges = 0, bodyOnly = 0;
  MutateEach(input, 4000, [&](unsigned seed, const Bytes& out) {
    if (std::memcmp(out.data() + kLead, input.data() + kLead, kHeader) != 0) ++headerChanges;
    else if (out.size() == input.size() && out != input && std::memcmp(out.data(), input.data(), kLead) == 0) ++bodyOnly;
    // The signature field holds a signature a reader knows, then zeros.
    const std::string signature(reinterpret_cast<const char*>(out.data() + kLead));
    EXPECT_NE(std::find(signatures.begin(), signatures.end(), signature), signatures.end()) << "seed " << seed;
    for (std::size_t i = kLead + signature.size(); i < kLead + 32; ++i) ASSERT_EQ(out[i], 0) << "seed " << seed;
  });
  EXPECT_GT(headerChanges, 200) << "header fields change often";
  EXPECT_GT(bodyOnly, 1500) << "most mutations change the body alone";
}

TEST(DataFileMutatorTest, BodiesGetTheSizeTheirReaderTakes) {
  // A header of a type-1 table of depth 8 over the body of a type-2 table.
  const Bytes input = Input(1, 8, GridBytes(2, 10));
  int fitted = 0, curves = 0;
  MutateEach(input, 4000, [&](unsigned, const Bytes& out) {
    const std::size_t body = out.size() - kLead - kHeader;
    if (body == GridBytes(1, 8)) ++fitted;
    if (body != input.size() - kLead - kHeader && body % 512 == 0) ++curves;
  });
  EXPECT_GT(fitted, 50) << "the body is sized for the table the header names";
  EXPECT_GT(curves, 10) << "or for whole curves";
}

}  // namespace
