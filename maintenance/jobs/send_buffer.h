// CSendBuff and CCmdPacket: command jobs assembled in memory.
//
// Both grow as bytes are added and report a failed allocation as false
// instead of throwing; a job whose assembly failed is never sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "print_data_format.h"

namespace maint {

class CSendBuff {
 public:
  CSendBuff() = default;
  virtual ~CSendBuff() = default;
  CSendBuff(const CSendBuff&) = delete;
  CSendBuff& operator=(const CSendBuff&) = delete;

  // Appends the bytes; false when no memory is left (nothing is appended).
  bool Add(std::span<const std::uint8_t> bytes);
  // Appends one record: "@", code, BE16 length, payload, zero bytes up to a
  // multiple of four.
  bool AddRecord(print_data::CommandCode code, std::span<const std::uint8_t> payload = {});
  void Clear() { bytes_.clear(); }

  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A command job of the request form: Begin writes the 8-byte request start,
// End the job end.
class CCmdPacket {
 public:
  CCmdPacket() = default;
  virtual ~CCmdPacket() = default;
  CCmdPacket(const CCmdPacket&) = delete;
  CCmdPacket& operator=(const CCmdPacket&) = delete;

  // Empties the packet and writes the request start.
  bool Begin();
  bool AddRecord(print_data::CommandCode code, std::span<const std::uint8_t> payload = {});
  bool End();

  // False once any step failed: the packet is then not to be sent.
  bool complete() const { return ok_; }
  std::span<const std::uint8_t> bytes() const { return buffer_.bytes(); }

 private:
  CSendBuff buffer_;
  bool ok_ = false;
};

// The request for one data block by code, as its own job: request start,
// "@" 1C 00 04 and the BE32 code, job end.
class CBlockReadCmd : public CCmdPacket {
 public:
  explicit CBlockReadCmd(std::uint32_t blockCode);
};

}  // namespace maint
