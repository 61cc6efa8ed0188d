// Writing command-job bytes into a buffer of fixed size.
//
// The one place that frames a record: "@", the code, the BE16 payload
// length, the payload and zero bytes up to a multiple of four.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "print_data_format.h"

namespace maint {

class JobWriter {
 public:
  explicit JobWriter(std::span<std::uint8_t> out) : out_(out) {}

  // Each step writes only when the bytes fit; a step that does not fit
  // writes nothing and marks the writer failed.
  JobWriter& Put(std::span<const std::uint8_t> bytes);
  JobWriter& PutRecord(print_data::CommandCode code, std::span<const std::uint8_t> payload = {});

  // True when every step fitted and the buffer is exactly full.
  bool full() const { return ok_ && at_ == out_.size(); }
  std::size_t size() const { return at_; }

 private:
  std::span<std::uint8_t> out_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// A record of `payloadBytes` with its padding.
inline constexpr std::size_t RecordBytes(std::size_t payloadBytes) {
  return print_data::PaddedRecordBytes(payloadBytes);
}

}  // namespace maint
