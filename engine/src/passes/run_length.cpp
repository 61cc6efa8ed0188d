// The run-length coder of raster rows, a machine word at a time.
//
// Preconditions: none beyond the spans; the coder checks every write
// against the end of `out` once per literal stretch or repeat run, not per
// byte. The word loops read eight bytes at once (only within the row) to
// find where the next three equal bytes start and where a run of equal
// bytes ends; everything else follows the byte-wise definition exactly,
// including where the coder gives up.
#include <algorithm>
#include <bit>
#include <cstring>

#include "raster_compression.h"

namespace engine {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
// Flags of bytes 0..5, the positions at which a triple can be told from one word.
constexpr std::uint64_t kTripleStarts = 0x0000808080808080ull;
constexpr std::size_t kMaxLiteral = 128;
constexpr std::size_t kMaxRepeatPiece = 127;

// Eight bytes with the first byte in the low bits, on any host.
inline std::uint64_t LoadLE64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t r = 0;
    for (int k = 0; k < 8; ++k) r |= std::uint64_t{p[k]} << (8 * k);
    v = r;
  }
  return v;
}

// The top bit of every byte of v that is zero, exactly (no carries between bytes).
inline std::uint64_t ZeroByteFlags(std::uint64_t v) { return ~(((v & kLowBits) + kLowBits) | v) & kHighBits; }

// The first position t >= i at which three equal bytes start; when there is
// none, the first position from which fewer than three bytes remain.
std::size_t NextTriple(const std::uint8_t* p, std::size_t i, std::size_t n) {
  while (i + 8 <= n) {
    const std::uint64_t w = LoadLE64(p + i);
    // Byte k of `pairs` flags p[i+k] == p[i+k+1] (valid for k 0..6).
    const std::uint64_t pairs = ZeroByteFlags(w ^ (w >> 8));
    const std::uint64_t triples = pairs & (pairs >> 8) & kTripleStarts;
    if (triples) return i + static_cast<std::size_t>(std::countr_zero(triples)) / 8;
    i += 6;
  }
  while (i + 3 <= n) {
    if (p[i] == p[i + 1] && p[i] == p[i + 2]) return i;
    ++i;
  }
  return i;
}

// The end of the run of bytes equal to p[i].
std::size_t RunEnd(const std::uint8_t* p, std::size_t i, std::size_t n) {
  const std::uint8_t b = p[i];
  const std::uint64_t pattern = b * kOnes;
  std::size_t j = i + 1;
  while (j + 8 <= n) {
    const std::uint64_t diff = LoadLE64(p + j) ^ pattern;
    if (diff) return j + static_cast<std::size_t>(std::countr_zero(diff)) / 8;
    j += 8;
  }
  while (j < n && p[j] == b) ++j;
  return j;
}

// The coder's positions: `control` is reserved for the control byte of the
// open literal run, `next` receives the next literal byte (next = control +
// 1 + literal count).
struct Coder {
  std::uint8_t* out;
  std::size_t capacity;
  std::size_t control = 0;
  std::size_t next = 1;
  std::size_t literal = 0;

  bool closeLiteral() {
    if (control >= capacity) return false;
    out[control] = static_cast<std::uint8_t>(literal - 1);
    control = next;
    next = control + 1;
    literal = 0;
    return true;
  }
  bool appendLiterals(const std::uint8_t* bytes, std::size_t m) {
    if (next + m > capacity) return false;
    std::memcpy(out + next, bytes, m);
    next += m;
    literal += m;
    return true;
  }
  bool repeat(std::uint8_t b, std::size_t length) {
    const std::size_t fullPieces = (length - 1) / kMaxRepeatPiece;
    const std::size_t bytes = 2 * (fullPieces + 1);
    if (control + bytes > capacity) return false;
    std::uint8_t* o = out + control;
    for (std::size_t k = 0; k < fullPieces; ++k) {
      *o++ = 0x82;
      *o++ = b;
    }
    const std::size_t last = length - fullPieces * kMaxRepeatPiece;
    *o++ = static_cast<std::uint8_t>(1 - static_cast<int>(last));
    *o++ = b;
    control += bytes;
    next = control + 1;
    return true;
  }
};

}  // namespace

std::optional<std::size_t> CompressRunLength(std::span<const std::uint8_t> row, std::span<std::uint8_t> out) {
  const std::uint8_t* p = row.data();
  const std::size_t n = row.size();
  Coder c{out.data(), out.size()};
  std::size_t i = 0;
  while (n - i >= 3 && c.next < n) {
    const std::size_t t = NextTriple(p, i, n);
    if (t == i) {
      if (c.literal && !c.closeLiteral()) return std::nullopt;
      const std::size_t end = RunEnd(p, i, n);
      if (!c.repeat(p[i], end - i)) return std::nullopt;
      i = end;
      continue;
    }
    // Literal bytes i..t-1. Each byte is preceded by the check that the
    // output is still shorter than the row; a full literal run is closed
    // after that check, before the byte.
    bool stopped = false;
    while (i < t) {
      if (c.next >= n) {
        stopped = true;
        break;
      }
      if (c.literal == kMaxLiteral && !c.closeLiteral()) return std::nullopt;
      const std::size_t m = std::min({t - i, kMaxLiteral - c.literal, std::max<std::size_t>(1, n - c.next)});
      if (!c.appendLiterals(p + i, m)) return std::nullopt;
      i += m;
    }
    if (stopped) break;
  }
  if (i < n && c.next < n) {
    const std::size_t rest = n - i;
    if (c.literal + rest > kMaxLiteral - 1 && c.literal && !c.closeLiteral()) return std::nullopt;
    if (!c.appendLiterals(p + i, rest) || !c.closeLiteral()) return std::nullopt;
  }
  return c.next - 1;
}

}  // namespace engine
