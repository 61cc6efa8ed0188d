// CPrinterReader: a printer handle with a reply buffer, made for one command
// job of the firing and alignment pages and for the printer list.
//
// In demo mode (the application's flag) every operation succeeds at once
// without a spooler call and leaves its outputs unchanged; the printer list
// is then the one printer "Virtual printer".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "channel/printer_handle.h"
#include "channel/reply_puller.h"

namespace maint {

inline constexpr const char* kTargetDriverName = "Quorvex PX-315";
inline constexpr const char* kFileOutputMark = "FileOutput";
inline constexpr const char* kDemoPrinterName = "Virtual printer";

class CPrinterReader : public CPrinterHandle, public ReplyByteReader {
 public:
  CPrinterReader();
  ~CPrinterReader() override = default;

  // Opens the queue with the use right; the reply buffer starts empty.
  std::int32_t Open(std::string_view queueName);
  // "KqLemCheck" reads 0.
  std::int32_t IsReady();

  // Reply bytes: 1, or 0 at the first failed read (a failed value read or a
  // status error at once, no reply after 15 reads).
  std::int32_t ReadByte(std::uint8_t* out) override;
  std::int32_t ReadU16(std::uint16_t* out);
  std::int32_t ReadU32(std::uint32_t* out);
  std::int32_t ReadBytes(std::span<std::uint8_t> out);
  void SkipToBlockEnd(std::uint32_t bytesReadSoFar);
  std::int32_t WaitFrame(std::uint8_t type);

  // Opens the queue by itself, reads "KqLemCheck", closes it.
  std::int32_t IsPrinterReady(std::string_view queueName);
  // Ready test, then the job as one RAW document on a handle of its own.
  bool SendJob(std::string_view queueName, std::span<const std::uint8_t> data, std::string_view documentName);

  // Appends the target printers to `list`: queues of the driver "Quorvex
  // PX-315" (any letter case) whose name does not contain "FileOutput" and
  // that are ready. 0, or kNoEnumMemory when the enumeration buffer cannot
  // be had. The list is not cleared first.
  std::int32_t EnumTargetPrinters(std::vector<std::string>& list);

 private:
  bool demo_;
  RawValueSource source_;
  ReplyPuller puller_;
};

inline constexpr std::int32_t kNoEnumMemory = -157;

// The ready value of an open printer: "KqLemCheck" read into 4 bytes, byte
// 0 is 0.
bool ReadReadyValue(CPrinterHandle& printer);

// Does the driver name match the tool's printer model, ignoring case?
bool IsTargetDriver(std::string_view driverName);

}  // namespace maint
