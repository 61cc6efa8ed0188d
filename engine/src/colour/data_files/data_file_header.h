// The 116-byte header of every binary colour data file, and the checked
// read that every binary reader starts with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// The header as it lies in the file (little-endian numbers). Only the
// signature, fileType and depth are read; the body follows directly.
struct DataFileHeader {
  char fileSignature[32];
  std::int32_t fileType;
  std::int32_t depth;
  std::uint8_t unread[76];
};
static_assert(sizeof(DataFileHeader) == 116);
static_assert(offsetof(DataFileHeader, fileType) == 32 && offsetof(DataFileHeader, depth) == 36);

inline constexpr std::size_t kDataFileHeaderSize = sizeof(DataFileHeader);

// Signatures; the text and its NUL are compared.
inline constexpr std::string_view kLutSignature = "Ostrel LUT File";
inline constexpr std::string_view kGraySignature = "Ostrel Gray File";
inline constexpr std::string_view kCalibrationSignature = "Ostrel Calibration File";
inline constexpr std::string_view kChromaSignature = "Ostrel Chroma File";
inline constexpr std::string_view kImproveSignature = "Ostrel Improve File";
inline constexpr std::string_view kAutoSettingSignature = "Ostrel AutoSetting File";

// One 256-entry curve of unsigned 16-bit values.
inline constexpr std::size_t kCurveEntries = 256;
inline constexpr std::size_t kCurveBytes = kCurveEntries * 2;

// What a reader asks of a header.
struct DataFileExpectation {
  std::string_view signature;
  std::int32_t fileType;
  std::optional<std::int32_t> depth;  // checked only where the kind fixes it
};

// The reader's own codes for the three ways a file can fail.
struct DataFileCodes {
  std::int32_t open;       // not found, not readable, or no path
  std::int32_t header;     // signature, fileType, depth, or fewer than 116 bytes
  std::int32_t shortData;  // a body part shorter than asked
};

// A data file read whole, its header checked; hands out the body in parts
// that each must be complete.
class DataFileBody {
 public:
  // Reads `path` (the whole file, closed before returning) and checks the
  // header. 0, or codes.open / codes.header.
  std::int32_t Open(std::string_view path, const DataFileExpectation& expect, const DataFileCodes& codes);

  // The header fields as read (valid after a successful Open).
  std::int32_t depth() const { return depth_; }
  // The whole file, header included.
  std::span<const std::uint8_t> whole() const { return bytes_; }

  // The next `size` bytes of the body, or nothing (then the reader returns
  // its short-data code).
  std::optional<std::span<const std::uint8_t>> Take(std::size_t size);
  // The next curve of 256 little-endian 16-bit values.
  bool TakeCurve(std::span<std::uint16_t, kCurveEntries> curve);

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  std::int32_t depth_ = 0;
};

// Little-endian numbers from bounded bytes.
std::int32_t ReadLe32(const std::uint8_t* p);
std::uint16_t ReadLe16(const std::uint8_t* p);

// True when the header bytes meet the expectation (bytes.size() >= 116).
bool HeaderMatches(std::span<const std::uint8_t> bytes, const DataFileExpectation& expect);

}  // namespace engine
