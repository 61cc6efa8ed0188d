// One run-length raster record decoded into the line buffer. A record is a
// sequence of runs: a control byte with the high bit set repeats the next
// byte 1 - (signed) control times (2..129); one without it is followed by
// control + 1 literal bytes (1..128). A repeat control that is the record's
// last byte ends the row. Two forms that give the same bytes and results:
// the plain reference, byte by byte, and the decoder the checker runs
// (whole runs with memset and memcpy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace viewer {

struct RunLengthRow {
  int code = 0;         // 0, or kVlpRunLengthIncomplete .. kVlpLiteralIncomplete
  std::size_t end = 0;  // with code 0: the line position after the last decoded byte
};

// Decodes a record of `length` bytes, of which `payload` holds the first
// ones (all of them, or fewer where the data ended), into `line` from
// position `start`. Writes only inside `line` and reads only inside
// `payload`; after a failure the line past `start` holds no defined bytes.
RunLengthRow DecodeRunLengthRow(std::span<const std::uint8_t> payload, std::size_t length,
                                std::span<std::uint8_t> line, std::size_t start);
RunLengthRow DecodeRunLengthRowReference(std::span<const std::uint8_t> payload, std::size_t length,
                                         std::span<std::uint8_t> line, std::size_t start);

}  // namespace viewer
