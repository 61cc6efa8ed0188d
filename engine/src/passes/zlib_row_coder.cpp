// Raster rows as one complete zlib stream each, through one kept deflate state.
#include <zlib.h>

#include <climits>

#include "raster_compression.h"

namespace engine {

struct ZlibRowCoder::State {
  z_stream stream{};
  ~State() { deflateEnd(&stream); }
};

ZlibRowCoder::ZlibRowCoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
ZlibRowCoder::~ZlibRowCoder() = default;

std::unique_ptr<ZlibRowCoder> ZlibRowCoder::Create() {
  auto state = std::make_unique<State>();
  if (deflateInit(&state->stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
    // deflateEnd on a state that failed to initialise is harmless.
    return nullptr;
  }
  return std::unique_ptr<ZlibRowCoder>(new ZlibRowCoder(std::move(state)));
}

std::optional<std::size_t> ZlibRowCoder::compress(std::span<const std::uint8_t> row, std::span<std::uint8_t> out) {
  if (row.size() > UINT_MAX || out.size() > UINT_MAX) return std::nullopt;
  z_stream& s = state_->stream;
  // A reset stream codes exactly as a freshly initialised one.
  if (deflateReset(&s) != Z_OK) return std::nullopt;
  s.next_in = const_cast<Bytef*>(row.data());
  s.avail_in = static_cast<uInt>(row.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  if (deflate(&s, Z_FINISH) != Z_STREAM_END) return std::nullopt;
  return out.size() - s.avail_out;
}

std::optional<std::size_t> CompressZlib(std::span<const std::uint8_t> row, std::span<std::uint8_t> out) {
  auto coder = ZlibRowCoder::Create();
  if (!coder) return std::nullopt;
  return coder->compress(row, out);
}

}  // namespace engine
