// The run-length decoders of raster records: whole runs, and the plain
// byte-by-byte reference.
#include "raster/run_length_row.h"

#include <algorithm>
#include <cstring>

#include "viewer/vlp_codes.h"

namespace viewer {

// Every run is checked in full before it is copied, so a refused run writes nothing and `end`
// stays at its start. The checks come in the same order as in the reference, which keeps the codes
// equal when two of them would fail.
RunLengthRow DecodeRunLengthRow(std::span<const std::uint8_t> payload, std::size_t length,
                                std::span<std::uint8_t> line, std::size_t start) {
  const std::uint8_t* const in = payload.data();
  const std::size_t available = std::min(payload.size(), length);
  std::uint8_t* const out = line.data();
  const std::size_t lineBytes = line.size();
  std::size_t pos = start;
  std::size_t next = 0;  // payload bytes used
  while (next < length) {
    if (next == available) return {kVlpRunLengthIncomplete, pos};
    const std::uint8_t control = in[next++];
    if (control & 0x80) {
      // 0xFF is -1 and gives 2 repeats; 0x80 is -128 and gives 129.
      const std::size_t count = static_cast<std::size_t>(1 - static_cast<std::int8_t>(control));  // 2..129
      // Must come before the next check: with the whole record present, `length` equals
      // `available`, and a lone last control would otherwise be reported as incomplete instead of
      // ending the row with code 0.
      if (next == length) break;  // a control without its value ends the row
      if (next == available) return {kVlpRepeatIncomplete, pos};
      const std::uint8_t value = in[next++];
      if (pos + count > lineBytes) return {kVlpRepeatOverflow, pos};
      std::memset(out + pos, value, count);
      pos += count;
    } else {
      const std::size_t count = static_cast<std::size_t>(control) + 1;  // 1..128
      // Tested before the payload, so a literal too long for both the line and the data reports
      // the overflow. In the test below, `next` never exceeds `available`, so the subtraction
      // can't wrap.
      if (pos + count > lineBytes) return {kVlpLiteralOverflow, pos};
      // A literal may not run past its own record into the next one.
      if (count > available - next) return {kVlpLiteralIncomplete, pos};
      std::memcpy(out + pos, in + next, count);
      next += count;
      pos += count;
    }
  }
  return {0, pos};
}

RunLengthRow DecodeRunLengthRowReference(std::span<const std::uint8_t> payload, std::size_t length,
                                         std::span<std::uint8_t> line, std::size_t start) {
  std::size_t pos = start;
  std::size_t next = 0;
  // The next payload byte, or -1 where the data ended.
  const auto take = [&]() -> int { return next < payload.size() && next < length ? payload[next++] : -1; };
  while (next < length) {
    const int control = take();
    if (control < 0) return {kVlpRunLengthIncomplete, pos};
    if (control >= 0x80) {
      // The same count as 1 minus the signed control: 0x80 is 128 and gives 129, 0xFF is 255 and
      // gives 2.
      const int count = 257 - control;
      if (next == length) break;
      const int value = take();
      if (value < 0) return {kVlpRepeatIncomplete, pos};
      if (pos + static_cast<std::size_t>(count) > line.size()) return {kVlpRepeatOverflow, pos};
      for (int k = 0; k < count; ++k) line[pos++] = static_cast<std::uint8_t>(value);
    } else {
      const int count = control + 1;
      if (pos + static_cast<std::size_t>(count) > line.size()) return {kVlpLiteralOverflow, pos};
      // Bytes are written until the data runs out, so on kVlpLiteralIncomplete `pos` has moved
      // past the run's start, unlike in DecodeRunLengthRow. The two forms agree on `end` only with
      // code 0 here.
      for (int k = 0; k < count; ++k) {
        const int value = take();
        if (value < 0) return {kVlpLiteralIncomplete, pos};
        line[pos++] = static_cast<std::uint8_t>(value);
      }
    }
  }
  return {0, pos};
}

}  // namespace viewer
