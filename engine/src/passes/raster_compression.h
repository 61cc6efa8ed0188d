// The two raster-row compressions of the print data: run-length and zlib.
//
// Both code one raster row into a caller's buffer and report the coded
// length, or nothing when the row does not fit (the row then goes raw).
// Neither allocates per row: the zlib coder keeps one deflate state for
// all rows of a layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace engine {

// The run-length coder of the print data (CmdCompress 5).
//
// Runs are a control byte c and data: c 0..127 is followed by c + 1
// literal bytes; c 0x80..0xFF (a signed byte) by one byte repeated 1 - c
// times. Three equal bytes start a repeat run, written as 0x82 pieces of
// 127 while more than 127 remain and one last piece of the rest; other
// bytes form literal runs of at most 128 bytes; the last two bytes of a row
// never start a repeat run. The coder gives up as soon as its output holds
// as many bytes as the row: such a code never pays.
//
// Returns the coded length, or nothing when the code does not fit into
// `out` (with `out` as large as the row, only codes that would be rejected
// as too long miss). `out` never receives a byte past its end.
std::optional<std::size_t> CompressRunLength(std::span<const std::uint8_t> row, std::span<std::uint8_t> out);

// Room that always holds CompressRunLength's code of an n-byte row.
constexpr std::size_t RunLengthBound(std::size_t n) { return n + 2 * ((n + 126) / 127) + 4; }

// Deflate at the default level, one complete zlib stream per row (CmdCompress 6).
class ZlibRowCoder {
 public:
  // Nothing when zlib cannot set up its state.
  static std::unique_ptr<ZlibRowCoder> Create();
  ~ZlibRowCoder();
  ZlibRowCoder(const ZlibRowCoder&) = delete;
  ZlibRowCoder& operator=(const ZlibRowCoder&) = delete;

  // The coded length when the whole stream fits into `out`; nothing when it
  // does not or deflate fails.
  std::optional<std::size_t> compress(std::span<const std::uint8_t> row, std::span<std::uint8_t> out);

 private:
  struct State;
  explicit ZlibRowCoder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// One row through a fresh coder: for callers outside the pass path.
std::optional<std::size_t> CompressZlib(std::span<const std::uint8_t> row, std::span<std::uint8_t> out);

}  // namespace engine
