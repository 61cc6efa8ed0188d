// The short-lived reader of one command job, and the ready test.
#include "channel/printer_reader.h"

#include "app/maintenance_app.h"
#include "platform/spooler/printer_data.h"

namespace maint {

// Serves one command job with its own handle and reply buffer, and holds the ready test that the
// channel shares. Each reader operation here checks the demo flag first and then reports success
// without touching the spooler or its outputs. Otherwise Open empties the buffer, and the reads go
// through the puller and the shared frame functions, with the outcome reduced to 1 or 0.
bool ReadReadyValue(CPrinterHandle& printer) {
  std::uint8_t value[kReadyValueBytes] = {};
  std::uint32_t needed = 0;
  const bool ok = printer.GetData(kReadyValueName, nullptr, value, &needed);
  return IsReadyValue({ok, needed}, value);
}

// The source is bound to this object's own handle base, which is built before the members, so the
// puller reads whatever queue Open opened.
CPrinterReader::CPrinterReader() : demo_(TheApp().IsDemo()), source_(*this), puller_(source_, kReaderPull) {}

std::int32_t CPrinterReader::Open(std::string_view queueName) {
  if (demo_) return 1;
  puller_.ResetRead();
  return CPrinterHandle::Open(queueName, &kUseDefaults) ? 1 : 0;
}

std::int32_t CPrinterReader::IsReady() {
  if (demo_) return 1;
  return ReadReadyValue(*this) ? 1 : 0;
}

std::int32_t CPrinterReader::ReadByte(std::uint8_t* out) {
  if (demo_) return 1;
  return puller_.ReadByte(out) == kReadByte ? 1 : 0;
}

// The maint:: prefix is needed: without it the member of the same name hides the free function.
std::int32_t CPrinterReader::ReadU16(std::uint16_t* out) { return demo_ ? 1 : maint::ReadU16(*this, out); }
std::int32_t CPrinterReader::ReadU32(std::uint32_t* out) { return demo_ ? 1 : maint::ReadU32(*this, out); }
std::int32_t CPrinterReader::ReadBytes(std::span<std::uint8_t> out) {
  return demo_ ? 1 : maint::ReadBytes(*this, out);
}

void CPrinterReader::SkipToBlockEnd(std::uint32_t bytesReadSoFar) {
  if (!demo_) maint::SkipToBlockEnd(*this, bytesReadSoFar);
}

std::int32_t CPrinterReader::WaitFrame(std::uint8_t type) { return demo_ ? 1 : maint::WaitFrame(*this, type); }

std::int32_t CPrinterReader::IsPrinterReady(std::string_view queueName) {
  if (demo_) return 1;
  CPrinterHandle printer;
  if (!printer.Open(queueName, &kUseDefaults)) return 0;
  return ReadReadyValue(printer) ? 1 : 0;
}

bool CPrinterReader::SendJob(std::string_view queueName, std::span<const std::uint8_t> data,
                             std::string_view documentName) {
  if (demo_) return true;
  // The test opens and closes its own handle, so a printer that is not ready gets no document
  // started.
  if (!IsPrinterReady(queueName)) return false;
  CPrinterHandle printer;
  if (!printer.Open(queueName, &kUseDefaults)) return false;
  return SendDocument(printer, documentName, data);
}

}  // namespace maint
