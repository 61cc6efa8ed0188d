// Open printer handles of this process, and the layout of enumeration
// results in a caller's buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/last_error.h"
#include "platform/spooler/spooler.h"
#include "spool_state.h"

namespace platform {

// What one PrinterHandle stands for.
struct SpoolPrinterHandle {
  std::string printer;   // the printer's name as stored
  std::uint32_t access = 0;
  std::string datatype;  // the handle's default data type
  // The open document, if any.
  std::uint32_t jobId = 0;
  int spoolFd = -1;      // locked while the document is open
  std::filesystem::path spoolPath;
  std::uint64_t dataOffset = 0;
  bool pageOpen = false;
};

namespace spool {

// The handle's object, or null with ERROR_INVALID_HANDLE.
SpoolPrinterHandle* CheckHandle(PrinterHandle handle);
PrinterHandle NewHandle(std::string printer, std::uint32_t access, std::string datatype);
void FreeHandle(PrinterHandle handle);

// Reads the state and finds the handle's printer; null with the last error
// set (ERROR_PRINTER_DELETED when the printer is gone).
PrinterRecord* HandlePrinter(SpoolState& state, const SpoolPrinterHandle& handle);

// True when `name` can name a printer, driver, monitor or port: 1 to
// kMaxSpoolNameBytes bytes, no control character; printers also no '\' or ','.
bool ValidObjectName(std::string_view name, bool printer);

// Copies texts behind the records; measures only while it has no target.
class TextSink {
 public:
  explicit TextSink(std::uint8_t* target) : target_(target) {}
  const char* operator()(std::string_view text) {
    used_ += text.size() + 1;
    if (!target_) return nullptr;
    char* out = reinterpret_cast<char*>(target_);
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    target_ += text.size() + 1;
    return out;
  }
  std::size_t used() const { return used_; }

 private:
  std::uint8_t* target_;
  std::size_t used_ = 0;
};

// Lays out `count` records of type T and their texts in `buffer` with the
// two-call size protocol; `describe(i, record, sink)` fills record i and
// takes its texts from the sink (it is called once to measure, once to fill).
template <typename T, typename Describe>
bool PackInfos(std::span<std::uint8_t> buffer, std::uint32_t* needed, std::uint32_t* returned, std::size_t count,
               Describe describe) {
  if (returned) *returned = 0;
  TextSink measure(nullptr);
  for (std::size_t i = 0; i < count; ++i) {
    T scratch{};
    describe(i, scratch, measure);
  }
  const std::size_t total = count * sizeof(T) + measure.used();
  if (total > 0xFFFFFFFFu) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  if (needed) *needed = static_cast<std::uint32_t>(total);
  if (buffer.size() < total) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  if (count == 0) return true;
  if (reinterpret_cast<std::uintptr_t>(buffer.data()) % alignof(T) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  TextSink write(buffer.data() + count * sizeof(T));
  for (std::size_t i = 0; i < count; ++i) {
    T* record = new (buffer.data() + i * sizeof(T)) T{};
    describe(i, *record, write);
  }
  if (returned) *returned = static_cast<std::uint32_t>(count);
  return true;
}

}  // namespace spool
}  // namespace platform
