// Header-aware mutation of colour data files.
#include "data_file_mutator.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

#include "color_lut.h"
#include "data_file_header.h"

namespace data_file_fuzz {
namespace {

constexpr std::string_view kSignatures[] = {
    engine::kLutSignature,     engine::kGraySignature,   engine::kCalibrationSignature,
    engine::kChromaSignature,  engine::kImproveSignature, engine::kAutoSettingSignature,
};
constexpr std::int32_t kDepths[] = {8, 10, 12, 16};
constexpr std::size_t kTypeAt = offsetof(engine::DataFileHeader, fileType);
constexpr std::size_t kDepthAt = offsetof(engine::DataFileHeader, depth);

void PutLe32(std::uint8_t* p, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Body bytes of a look-up table of the header's type and depth; 0 when the
// header is no table's.
std::size_t GridBytes(const std::uint8_t* header) {
  if (std::memcmp(header, engine::kLutSignature.data(), engine::kLutSignature.size() + 1) != 0) return 0;
  const std::int32_t type = engine::ReadLe32(header + kTypeAt), depth = engine::ReadLe32(header + kDepthAt);
  if (type < 1 || type > 3) return 0;
  const std::size_t channels = type == 1 ? 3 : type == 2 ? 4 : 5;
  return static_cast<std::size_t>(engine::kGridEntries) * channels * (type == 1 && depth == 8 ? 1 : 2);
}

}  // namespace

std::size_t MutateDataFile(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                           std::size_t lead, const ByteMutator& bytes) {
  std::minstd_rand random(seed);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const std::size_t headerEnd = lead + engine::kDataFileHeaderSize;
  if (size < headerEnd || maxSize < headerEnd || pick(8) == 0) return bytes(data, size, maxSize);
  std::uint8_t* header = data + lead;
  switch (pick(8)) {
    case 0: {  // a header field
      switch (pick(3)) {
        case 0: {
          const std::string_view signature = kSignatures[pick(std::size(kSignatures))];
          std::memset(header, 0, sizeof(engine::DataFileHeader::fileSignature));
          std::memcpy(header, signature.data(), signature.size());
          break;
        }
        case 1:
          PutLe32(header + kTypeAt, pick(8) == 0 ? static_cast<std::int32_t>(random()) : static_cast<std::int32_t>(1 + pick(7)));
          break;
        default:
          PutLe32(header + kDepthAt, pick(8) == 0 ? static_cast<std::int32_t>(random()) : kDepths[pick(std::size(kDepths))]);
          break;
      }
      return size;
    }
    case 1: {  // the body sized for a reader: a table's grid or whole curves
      std::size_t body = GridBytes(header);
      if (body == 0 || pick(4) == 0) body = (1 + pick(12)) * engine::kCurveBytes;
      if (pick(4) == 0) body -= 1;
      const std::size_t wanted = std::min(headerEnd + body, maxSize);
      // Grown with copies of the body there is, or with a value of its own.
      const std::size_t had = size - headerEnd;
      const auto fill = static_cast<std::uint8_t>(random());
      for (std::size_t i = size; i < wanted; ++i) data[i] = had ? data[headerEnd + (i - headerEnd) % had] : fill;
      return wanted;
    }
    case 2:  // a leading byte: the reader and its options
      if (lead == 0) break;
      data[pick(lead)] = static_cast<std::uint8_t>(random());
      return size;
    default:
      break;
  }
  // The body alone, the header kept.
  if (size == headerEnd || maxSize == headerEnd) return bytes(data, size, maxSize);
  return headerEnd + bytes(data + headerEnd, size - headerEnd, maxSize - headerEnd);
}

}  // namespace data_file_fuzz
