// The spooler calls on one printer handle.
#include "channel/printer_handle.h"

#include <string>

#include "platform/base/last_error.h"
#include "platform/spooler/printer_data.h"
#include "platform/spooler/spool_jobs.h"

namespace maint {

// Owns one spooler handle, where null means closed, and puts the document calls on it. Each call
// tests for null first, so it fails without reaching the spooler. SendDocument runs those calls in
// the order the spooler needs, and RawValueSource reads reply pieces through the same handle,
// which it only refers to, so the handle object must outlive it.
CPrinterHandle::~CPrinterHandle() { Close(); }

bool CPrinterHandle::Open(std::string_view queueName, const platform::PrinterDefaults* defaults) {
  Close();
  platform::PrinterHandle h = nullptr;
  // The handle is stored only after a good open, so a failed one leaves the object closed.
  if (!platform::OpenPrinter(queueName, &h, defaults) || h == nullptr) return false;
  handle_ = h;
  return true;
}

bool CPrinterHandle::Close() {
  if (handle_ == nullptr) return false;
  const bool closed = platform::ClosePrinter(handle_);
  // Cleared even when the close fails, so the destructor or a second Close never passes the same
  // handle again.
  handle_ = nullptr;
  return closed;
}

bool CPrinterHandle::StartDoc(std::string_view documentName, const char* dataType) {
  if (handle_ == nullptr) return false;
  // A string_view need not end in a zero byte, so a copy supplies the C string; it must live until
  // StartDocPrinter returns.
  const std::string name(documentName);
  const platform::DocInfo1 info{name.c_str(), nullptr, dataType};
  return platform::StartDocPrinter(handle_, 1, &info) != 0;
}

bool CPrinterHandle::StartPage() { return handle_ != nullptr && platform::StartPagePrinter(handle_); }
bool CPrinterHandle::EndPage() { return handle_ != nullptr && platform::EndPagePrinter(handle_); }
bool CPrinterHandle::EndDoc() { return handle_ != nullptr && platform::EndDocPrinter(handle_); }
bool CPrinterHandle::AbortDoc() { return handle_ != nullptr && platform::AbortPrinter(handle_); }

bool CPrinterHandle::Write(std::span<const std::uint8_t> data) {
  // The spooler takes a 32-bit size; without this test the cast would cut a larger one short.
  if (handle_ == nullptr || data.size() > UINT32_MAX) return false;
  const auto size = static_cast<std::uint32_t>(data.size());
  std::uint32_t written = 0;
  return platform::WritePrinter(handle_, data.data(), size, &written) && written == size;
}

bool CPrinterHandle::GetData(std::string_view valueName, std::uint32_t* type, std::span<std::uint8_t> buffer,
                             std::uint32_t* needed) {
  if (handle_ == nullptr) return false;
  return platform::GetPrinterData(handle_, valueName, type, buffer, needed) == platform::ERROR_SUCCESS;
}

ValueRead RawValueSource::ReadRawValue(std::span<std::uint8_t> buffer) {
  std::uint32_t needed = 0;
  const bool ok = printer_.GetData(kRawReadValueName, nullptr, buffer, &needed);
  return {ok, needed};
}

bool SendDocument(CPrinterHandle& printer, std::string_view documentName, std::span<const std::uint8_t> data) {
  if (!printer.StartDoc(documentName, "RAW")) return false;
  if (!printer.StartPage() || !printer.Write(data)) {
    // Ending the document here instead would hand a partial job on for printing.
    printer.AbortDoc();
    return false;
  }
  printer.EndPage();
  return printer.EndDoc();
}

}  // namespace maint
