// Writes print-data jobs for the viewer's tests, fuzz seeds and benchmarks:
// items, records with their padding, and raster rows raw or run-length
// coded, with shortcuts for the records of an engine-like job.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace viewer::testing {

using Bytes = std::vector<std::uint8_t>;

// Run-length codes a row: runs of three or more equal bytes as repeats (at
// most 129 each), everything else as literals (at most 128 each).
Bytes EncodeRunLength(std::span<const std::uint8_t> row);

class VlpBuilder {
 public:
  VlpBuilder& Zeros(std::size_t count);
  VlpBuilder& Raw(std::span<const std::uint8_t> bytes);
  VlpBuilder& Raw(std::initializer_list<std::uint8_t> bytes) { return Raw(std::span(bytes.begin(), bytes.size())); }

  // Job start: types 2 and 3 carry a time stamp (12 bytes), types 0 and 1
  // not (8 bytes).
  VlpBuilder& Start(char letter = 'H', std::uint8_t type = 2, std::uint32_t time = 0x6553F100);
  VlpBuilder& End(std::uint8_t layerBits = 0);

  // A record with its zero padding to four bytes.
  VlpBuilder& Record(std::uint8_t code, std::span<const std::uint8_t> payload);
  VlpBuilder& Record(std::uint8_t code, std::initializer_list<std::uint8_t> payload) {
    return Record(code, std::span(payload.begin(), payload.size()));
  }
  VlpBuilder& Text(std::uint8_t code, std::string_view text);

  VlpBuilder& Resolution(std::uint8_t xCode, std::uint8_t yCode) { return Record(1, {xCode, yCode}); }
  VlpBuilder& Platen(std::uint16_t widthDots, std::uint16_t heightDots);
  VlpBuilder& HeadMoveMode(std::uint8_t mode) { return Record(8, {mode}); }
  VlpBuilder& Compress(std::uint8_t value) { return Record(11, {value}); }
  VlpBuilder& CRScan(std::uint16_t rightTrim, std::uint16_t leftOffset);
  VlpBuilder& LineFeed(std::uint16_t rows);
  VlpBuilder& ZeroRaster() { return Record(13, {}); }
  VlpBuilder& WhiteStart(bool multiLevel = false) { return Record(58, {std::uint8_t(multiLevel ? 0 : 1), 0, 0, 0}); }
  VlpBuilder& WhiteEnd() { return Record(59, std::span<const std::uint8_t>(Bytes(16, 0))); }
  VlpBuilder& HighlightStart() { return Record(64, {0, 0, 0, 0}); }
  VlpBuilder& ColorStart() { return Record(39, {0, 0, 0, 0}); }
  VlpBuilder& ColorEnd() { return Record(18, std::span<const std::uint8_t>(Bytes(12, 0))); }
  // A raster row of `code` (14..17, 60), raw or run-length coded; the
  // caller's CmdCompress must match.
  VlpBuilder& Row(std::uint8_t code, std::span<const std::uint8_t> row, bool runLength);
  VlpBuilder& DotCounts(std::uint8_t code, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  VlpBuilder& DriverSettings(std::span<const std::uint8_t> twelveOrTenBytes) { return Record(45, twelveOrTenBytes); }
  VlpBuilder& WhiteSettings(std::span<const std::uint8_t> twelveBytes) { return Record(62, twelveBytes); }

  // Preamble, start, the header records of an engine job (600 dpi, a
  // 14 x 16 inch platen in dots, head-move mode 0, colour matching on, the
  // white printed with black).
  VlpBuilder& EngineLikeHeader(char letter = 'H', bool colorMatching = true, bool noBlackInk = false);

  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace viewer::testing
