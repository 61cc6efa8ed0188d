// A scripted printer-data value for the channel tests.
#include "scripted_reply_source.h"

#include <algorithm>

namespace maint::testing {

// Builds the answers of a scripted printer value and plays them back in order, one for each read.
// A good answer carries four status bytes ahead of its reply bytes, so a full 512-byte piece takes
// 516. Once the script is used up, each read gives a zero status word alone, which ends ReadAll by
// the reader's time-out.
Answer Reply(std::span<const std::uint8_t> bytes) {
  Answer a;
  a.value.assign(4 + bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(), a.value.begin() + 4);
  return a;
}

Answer Empty() { return Answer{true, {0, 0, 0, 0}, {}}; }
Answer Status(std::uint8_t status) { return Answer{true, {status, 0, 0, 0}, {}}; }
Answer Failed() { return Answer{false, {}, {}}; }

std::vector<Answer> Pieces(std::span<const std::uint8_t> stream) {
  std::vector<Answer> pieces;
  for (std::size_t at = 0; at < stream.size(); at += 512)
    pieces.push_back(Reply(stream.subspan(at, std::min<std::size_t>(512, stream.size() - at))));
  return pieces;
}

ValueRead ScriptedReplySource::ReadRawValue(std::span<std::uint8_t> buffer) {
  ++reads_;
  if (script_.empty()) {
    std::fill(buffer.begin(), buffer.begin() + 4, std::uint8_t{0});
    return {true, 4};
  }
  Answer a = std::move(script_.front());
  script_.pop_front();
  // The copy stops at the buffer's end, but the returned size may still claim more, as a real read
  // can.
  std::copy_n(a.value.begin(), std::min(a.value.size(), buffer.size()), buffer.begin());
  return {a.ok, a.returned.value_or(static_cast<std::uint32_t>(a.value.size()))};
}

Bytes ReadAll(ReplyByteReader& reader) {
  Bytes out;
  std::uint8_t b = 0;
  while (reader.ReadByte(&b) == kReadByte) out.push_back(b);
  return out;
}

}  // namespace maint::testing
