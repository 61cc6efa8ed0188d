// Writes print-data jobs for the viewer's tests, fuzz seeds and benchmarks.
#include "vlp_builder.h"

#include "print_data_format.h"

namespace viewer::testing {

// Turns field values and raster rows into the bytes of a print-data job. Each VlpBuilder method
// appends to one byte vector and returns the builder, so the order of calls is the order in the
// file. Start and End go in through Raw as bare escape sequences, while the numbered records go
// through Record, which adds the head and the padding. Nothing here checks order, lengths or
// values, so a caller can also build a faulty job. EncodeRunLength stands apart and is called by
// Row when coding is asked for.
Bytes EncodeRunLength(std::span<const std::uint8_t> row) {
  Bytes out;
  std::size_t i = 0;
  std::size_t literalStart = 0;
  auto flushLiteral = [&](std::size_t upTo) {
    while (literalStart < upTo) {
      // A literal block's control byte is its length less one, so 300 waiting bytes go out as 128,
      // 128 and 44 under the controls 127, 127 and 43.
      const std::size_t n = std::min<std::size_t>(128, upTo - literalStart);
      out.push_back(static_cast<std::uint8_t>(n - 1));
      out.insert(out.end(), row.begin() + static_cast<std::ptrdiff_t>(literalStart),
                 row.begin() + static_cast<std::ptrdiff_t>(literalStart + n));
      literalStart += n;
    }
  };
  while (i < row.size()) {
    std::size_t run = 1;
    while (i + run < row.size() && row[i + run] == row[i] && run < 129) ++run;
    if (run >= 3) {
      flushLiteral(i);
      // As a signed byte the control is negative: a run of 3 gives -2 (0xFE), a run of 129 gives
      // -128 (0x80). The row 5 5 5 1 2 becomes FE 05 01 01 02.
      out.push_back(static_cast<std::uint8_t>(1 - static_cast<int>(run)));
      out.push_back(row[i]);
      i += run;
      literalStart = i;
    } else {
      // A run of one or two stays in the waiting literal, because literalStart does not move.
      i += run;
    }
  }
  flushLiteral(row.size());
  return out;
}

VlpBuilder& VlpBuilder::Zeros(std::size_t count) {
  bytes_.insert(bytes_.end(), count, 0);
  return *this;
}

VlpBuilder& VlpBuilder::Raw(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

VlpBuilder& VlpBuilder::Start(char letter, std::uint8_t type, std::uint32_t time) {
  Raw({print_data::kEscape, '|', '1', '0', '@', type, static_cast<std::uint8_t>(letter), 0});
  if (type >= 2) {
    std::uint8_t t[4];
    // The stamp is little-endian, unlike the big-endian numbers in the records.
    print_data::PutLE32(t, time);
    Raw(t);
  }
  return *this;
}

VlpBuilder& VlpBuilder::End(std::uint8_t layerBits) {
  return Raw({print_data::kEscape, '|', '1', '0', '$', layerBits, 0, 0});
}

VlpBuilder& VlpBuilder::Record(std::uint8_t code, std::span<const std::uint8_t> payload) {
  const std::size_t at = bytes_.size();
  // Growing with zeros first leaves the padding in place behind the copied payload. The payload
  // must not point into this builder's own bytes, which the resize may move.
  bytes_.resize(at + print_data::PaddedRecordBytes(payload.size()), 0);
  print_data::PutRecordHead(bytes_.data() + at, static_cast<print_data::CommandCode>(code), payload.size());
  std::copy(payload.begin(), payload.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at + 4));
  return *this;
}

VlpBuilder& VlpBuilder::Text(std::uint8_t code, std::string_view text) {
  return Record(code, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

VlpBuilder& VlpBuilder::Platen(std::uint16_t widthDots, std::uint16_t heightDots) {
  std::uint8_t p[9] = {0xFF};
  print_data::PutBE16(p + 1, widthDots);
  print_data::PutBE16(p + 3, heightDots);
  return Record(4, p);
}

VlpBuilder& VlpBuilder::CRScan(std::uint16_t rightTrim, std::uint16_t leftOffset) {
  std::uint8_t p[4];
  print_data::PutBE16(p, rightTrim);
  print_data::PutBE16(p + 2, leftOffset);
  return Record(12, p);
}

VlpBuilder& VlpBuilder::LineFeed(std::uint16_t rows) {
  std::uint8_t p[2];
  print_data::PutBE16(p, rows);
  return Record(9, p);
}

VlpBuilder& VlpBuilder::Row(std::uint8_t code, std::span<const std::uint8_t> row, bool runLength) {
  if (!runLength) return Record(code, row);
  const Bytes coded = EncodeRunLength(row);
  return Record(code, coded);
}

VlpBuilder& VlpBuilder::DotCounts(std::uint8_t code, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                  std::uint32_t d) {
  std::uint8_t p[16];
  print_data::PutBE32(p, a);
  print_data::PutBE32(p + 4, b);
  print_data::PutBE32(p + 8, c);
  print_data::PutBE32(p + 12, d);
  return Record(code, p);
}

// Stops before the first layer, with no compress record and no job end; the caller adds these.
VlpBuilder& VlpBuilder::EngineLikeHeader(char letter, bool colorMatching, bool noBlackInk) {
  Zeros(1200);
  Start(letter);
  Resolution(2, 2);
  Record(51, {0, 0, 0, 0});
  DriverSettings(std::span<const std::uint8_t>(
      Bytes{0x00, 0xF1, 0x53, 0x65, 20, 0, 0, 0, 0, 20, std::uint8_t(colorMatching ? 1 : 0), 0}));
  if (letter != 'B' && letter != 'E')
    WhiteSettings(std::span<const std::uint8_t>(Bytes{std::uint8_t(noBlackInk ? 1 : 0), 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}));
  Platen(8400, 9600);
  Text(52, "Standard 14x16");
  Record(5, {0, 1});
  Text(34, "test job");
  Record(7, {0});
  HeadMoveMode(0);
  return *this;
}

}  // namespace viewer::testing
