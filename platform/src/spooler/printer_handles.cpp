// The table of open printer handles of this process.
#include "printer_handles.h"

#include <map>
#include <memory>
#include <mutex>

namespace platform::spool {
namespace {

// Keeps this process's open printer handles in one map guarded by a mutex. NewHandle adds an
// object, CheckHandle finds it and FreeHandle destroys it. A handle stores its printer by name, so
// HandlePrinter looks the record up anew in each state it is given.
std::mutex gHandleMutex;
std::map<PrinterHandle, std::unique_ptr<SpoolPrinterHandle>>& Handles() {
  // Allocated and not deleted, so the map can still be used while static objects are destroyed at
  // exit.
  static auto* handles = new std::map<PrinterHandle, std::unique_ptr<SpoolPrinterHandle>>();
  return *handles;
}

}  // namespace

SpoolPrinterHandle* CheckHandle(PrinterHandle handle) {
  std::lock_guard lock(gHandleMutex);
  const auto it = Handles().find(handle);
  if (handle == nullptr || it == Handles().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

PrinterHandle NewHandle(std::string printer, std::uint32_t access, std::string datatype) {
  auto object = std::make_unique<SpoolPrinterHandle>();
  object->printer = std::move(printer);
  object->access = access;
  object->datatype = std::move(datatype);
  // The object's address is the handle. It is read before the move below empties `object`.
  PrinterHandle handle = object.get();
  std::lock_guard lock(gHandleMutex);
  Handles().emplace(handle, std::move(object));
  return handle;
}

void FreeHandle(PrinterHandle handle) {
  std::lock_guard lock(gHandleMutex);
  Handles().erase(handle);
}

PrinterRecord* HandlePrinter(SpoolState& state, const SpoolPrinterHandle& handle) {
  PrinterRecord* printer = state.FindPrinter(handle.printer);
  if (!printer) SetLastError(ERROR_PRINTER_DELETED);
  return printer;
}

bool ValidObjectName(std::string_view name, bool printer) {
  if (name.empty() || name.size() > kMaxSpoolNameBytes) return false;
  for (const unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    if (printer && (c == '\\' || c == ',')) return false;
  }
  return true;
}

}  // namespace platform::spool
