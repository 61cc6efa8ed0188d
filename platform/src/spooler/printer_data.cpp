// Printer-data values: the printer's own, and those its device serves.
#include "platform/spooler/printer_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "device_files.h"
#include "platform/base/last_error.h"
#include "platform/spooler/spool_device.h"
#include "printer_handles.h"
#include "spool_store.h"

namespace platform {
namespace {

// Answers reads of a printer's named values and stores new ones. A read tries the attached
// device's queue, then the device's standing value, then the value kept in the printer's record; a
// write changes just the record. Results go out through one helper that reports type and size
// first and copies nothing when the buffer is too small, so a caller can ask again with a larger
// one.
std::uint32_t Answer(std::uint32_t valueType, std::span<const std::uint8_t> value, std::uint32_t* type,
                     std::span<std::uint8_t> out, std::uint32_t* needed) {
  if (needed) *needed = static_cast<std::uint32_t>(value.size());
  if (type) *type = valueType;
  if (out.size() < value.size()) return ERROR_MORE_DATA;
  std::copy(value.begin(), value.end(), out.begin());
  return ERROR_SUCCESS;
}

// Takes the first queued piece that is still there; ERROR_MORE_DATA leaves
// it queued. Nothing when the queue is empty.
std::optional<std::uint32_t> TakeQueued(const std::filesystem::path& folder, std::uint32_t* type,
                                        std::span<std::uint8_t> out, std::uint32_t* needed) {
  // Together with the process id this gives each claim its own file name, across threads and
  // processes.
  static std::atomic<std::uint32_t> claims{0};
  for (const auto& piece : spool::QueuedPieces(folder)) {
    struct stat st {};
    // Gone since the listing, or too short to hold the 4-byte type.
    if (::stat(piece.c_str(), &st) != 0 || st.st_size < 4) continue;
    const auto size = static_cast<std::uint64_t>(st.st_size) - 4;
    // Compared before the claim, so a caller with a small buffer can come back for the same piece.
    // A 14-byte file needs room for 10.
    if (size > out.size()) {
      if (needed) *needed = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, kMaxPrinterDataBytes));
      return ERROR_MORE_DATA;
    }
    // Another reader may take it first: the rename decides.
    const std::filesystem::path claimed =
        piece.string() + ".claimed-" + std::to_string(::getpid()) + "-" + std::to_string(claims.fetch_add(1));
    // The new name no longer ends in .piece, so QueuedPieces stops listing it.
    if (::rename(piece.c_str(), claimed.c_str()) != 0) continue;
    auto value = spool::ReadDeviceValue(claimed);
    ::unlink(claimed.c_str());
    // The claimed file is already deleted, so an unreadable piece is dropped and the next one is
    // tried.
    if (!value) continue;
    return Answer(value->type, value->data, type, out, needed);
  }
  return std::nullopt;
}

}  // namespace

std::uint32_t GetPrinterData(PrinterHandle handle, std::string_view valueName, std::uint32_t* type,
                             std::span<std::uint8_t> data, std::uint32_t* needed) {
  if (needed) *needed = 0;
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!h) return ERROR_INVALID_HANDLE;
  spool::SpoolState state;
  if (!spool::ReadState(state)) return GetLastError();
  spool::PrinterRecord* p = spool::HandlePrinter(state, *h);
  if (!p) return GetLastError();
  const spool::PortRecord* port = state.FindLivePort(p->port);
  if (port && !port->fileOutput && SpoolDeviceAttached(port->name)) {
    // ERROR_MORE_DATA counts as an answer too; the standing value must not step in for a piece
    // that is still waiting.
    if (auto answer = TakeQueued(spool::DeviceQueueFolder(port->name, valueName), type, data, needed)) return *answer;
    if (auto value = spool::ReadDeviceValue(spool::DeviceValueFile(port->name, valueName)))
      return Answer(value->type, value->data, type, data, needed);
  }
  if (const spool::DataValue* v = spool::FindValue(*p, valueName)) return Answer(v->type, v->data, type, data, needed);
  return ERROR_FILE_NOT_FOUND;
}

// While a device is attached and serves the same name, reads keep returning the device's value,
// not the one stored here.
std::uint32_t SetPrinterData(PrinterHandle handle, std::string_view valueName, std::uint32_t type,
                             std::span<const std::uint8_t> data) {
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!h) return ERROR_INVALID_HANDLE;
  if (!(h->access & PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
  if (valueName.size() > kMaxSpoolNameBytes || data.size() > kMaxPrinterDataBytes) return ERROR_INVALID_PARAMETER;
  if (spool::UpdateState([&](spool::SpoolState& state) -> std::uint32_t {
        spool::PrinterRecord* p = spool::HandlePrinter(state, *h);
        if (!p) return ERROR_PRINTER_DELETED;
        spool::DataValue* v = spool::FindValue(*p, valueName);
        if (!v) {
          // The limit concerns new names; an existing value can still be replaced when the printer
          // is full.
          if (p->values.size() >= spool::kMaxValuesPerPrinter) return ERROR_NOT_ENOUGH_MEMORY;
          p->values.push_back({std::string(valueName), 0, {}});
          // Taken after the push, since growing the vector may move its elements.
          v = &p->values.back();
        }
        v->type = type;
        v->data.assign(data.begin(), data.end());
        return ERROR_SUCCESS;
      }))
    return ERROR_SUCCESS;
  return GetLastError();
}

}  // namespace platform
