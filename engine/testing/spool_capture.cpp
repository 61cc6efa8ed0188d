// An output callback that keeps the engine's streams as the spool holds them.
#include "spool_capture.h"

namespace engine::testing {

std::int32_t SpoolCapture::Write(const std::uint8_t* data, std::int32_t length, intptr_t user,
                                 std::int32_t recordComplete, std::int32_t stream, std::int32_t endOfStream) {
  // `user` must come from user() of a capture that is still alive, as it is cast straight back.
  return reinterpret_cast<SpoolCapture*>(user)->write(data, length, recordComplete, stream, endOfStream);
}

std::int32_t SpoolCapture::write(const std::uint8_t* data, std::int32_t length, std::int32_t recordComplete,
                                 std::int32_t stream, std::int32_t endOfStream) {
  CallbackCall call{{}, recordComplete, stream, endOfStream};
  if (data && length > 0) call.data.assign(data, data + length);
  const std::size_t index = calls_.size();
  // Runs before the data may be dropped, so the predicate sees the bytes; the first call has index
  // 0.
  const bool fail = failWhen_ && failWhen_(index, call);
  if (!keepCallData_) call.data.clear();
  calls_.push_back(std::move(call));
  // A call made to fail stays in the log but adds nothing to any stream.
  if (fail) return failResult_;
  if (stream < 0 || stream > 2) return -1;
  std::vector<std::uint8_t>& out = stream == 0 ? job_ : pending_[stream];
  if (endOfStream) {
    if (stream != 0) {
      // Streams 1 and 2 land in the order they end, not by number.
      job_.insert(job_.end(), out.begin(), out.end());
      out.clear();
    }
    return 0;
  }
  if (data && length > 0) out.insert(out.end(), data, data + length);
  // Padding goes by the stream's whole length, not the piece's: pieces of 4 and 2 bytes make 6, so
  // two zeros follow.
  if (recordComplete)
    while (out.size() % 4) out.push_back(0);
  return 0;
}

}  // namespace engine::testing
