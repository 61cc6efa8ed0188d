// An output callback that keeps the engine's streams as the spool holds them.
//
// Stream 0 goes into the job at once; streams 1 and 2 are set aside and
// placed into the job when their end of stream arrives. Every piece that
// completes a record is followed by zero bytes up to a multiple of four, as
// the rendering plug-in pads. Every call is logged, and a call can be made
// to fail for tests of the engine's failure codes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "k315imgprcs2.h"

namespace engine::testing {

struct CallbackCall {
  std::vector<std::uint8_t> data;
  std::int32_t recordComplete;
  std::int32_t stream;
  std::int32_t endOfStream;
};

class SpoolCapture {
 public:
  // The callback to hand to the engine, with user() as its user value.
  static PrintDataWriteFn callback() { return &SpoolCapture::Write; }
  intptr_t user() { return reinterpret_cast<intptr_t>(this); }

  // The job as the spool holds it.
  const std::vector<std::uint8_t>& job() const { return job_; }
  // What a stream has received so far, padded (streams 1 and 2 until their end).
  const std::vector<std::uint8_t>& pending(std::int32_t stream) const { return pending_[stream]; }
  const std::vector<CallbackCall>& calls() const { return calls_; }

  // Makes the callback return `result` for each call for which `when`
  // answers true (given the call's index and the call).
  void failWhen(std::function<bool(std::size_t, const CallbackCall&)> when, std::int32_t result = -1) {
    failWhen_ = std::move(when);
    failResult_ = result;
  }
  // Keeps only the log and the job, not the data of each call (long jobs).
  void setKeepCallData(bool keep) { keepCallData_ = keep; }

 private:
  static std::int32_t Write(const std::uint8_t* data, std::int32_t length, intptr_t user,
                            std::int32_t recordComplete, std::int32_t stream, std::int32_t endOfStream);
  std::int32_t write(const std::uint8_t* data, std::int32_t length, std::int32_t recordComplete,
                     std::int32_t stream, std::int32_t endOfStream);

  std::vector<std::uint8_t> job_;
  std::vector<std::uint8_t> pending_[3];
  std::vector<CallbackCall> calls_;
  std::function<bool(std::size_t, const CallbackCall&)> failWhen_;
  std::int32_t failResult_ = -1;
  bool keepCallData_ = true;
};

}  // namespace engine::testing
