// CPrinterHandle: one spooler printer handle and the calls made on it.
//
// Every call fails (false) while no printer is open. The handle is closed
// when the object goes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "channel/reply_puller.h"
#include "platform/spooler/spooler.h"

namespace maint {

// What the tool asks of a printer it opens: sending jobs and reading the
// printer-data values needs no more than the use right.
inline constexpr platform::PrinterDefaults kUseDefaults{nullptr, nullptr, platform::PRINTER_ACCESS_USE};

class CPrinterHandle {
 public:
  CPrinterHandle() = default;
  virtual ~CPrinterHandle();
  CPrinterHandle(const CPrinterHandle&) = delete;
  CPrinterHandle& operator=(const CPrinterHandle&) = delete;

  // Opens the queue into this handle (an open one is closed first).
  bool Open(std::string_view queueName, const platform::PrinterDefaults* defaults);
  bool Close();
  bool is_open() const { return handle_ != nullptr; }

  // A RAW-style document: StartDoc (document name, data type), pages, end.
  bool StartDoc(std::string_view documentName, const char* dataType);
  bool StartPage();
  bool EndPage();
  bool EndDoc();
  // Drops the open document: nothing of it reaches the printer.
  bool AbortDoc();

  // One write of the whole buffer; true only when every byte went in.
  virtual bool Write(std::span<const std::uint8_t> data);
  // A printer-data value into `buffer`; true on ERROR_SUCCESS. `needed` is
  // the size the read returned (or asks for).
  virtual bool GetData(std::string_view valueName, std::uint32_t* type, std::span<std::uint8_t> buffer,
                       std::uint32_t* needed);

  platform::PrinterHandle handle() const { return handle_; }

 private:
  platform::PrinterHandle handle_ = nullptr;
};

// The printer's reply value "KqLemRawReadTest", read through a handle.
class RawValueSource final : public RawReadSource {
 public:
  explicit RawValueSource(CPrinterHandle& printer) : printer_(printer) {}
  ValueRead ReadRawValue(std::span<std::uint8_t> buffer) override;

 private:
  CPrinterHandle& printer_;
};

// Sends one job on an open handle: StartDoc (RAW), StartPage, one Write,
// EndPage, EndDoc. True only when every byte was written and the document
// ended, that is when the job was handed to the printer's port. A document
// whose page or write failed is aborted, so the printer never gets a part
// of a job.
bool SendDocument(CPrinterHandle& printer, std::string_view documentName, std::span<const std::uint8_t> data);

}  // namespace maint
