// The printers the tool can work on: the model's queues that are ready.
#include <cstring>
#include <memory>
#include <new>

#include "app/maintenance_app.h"
#include "channel/printer_reader.h"
#include "platform/files/windows_path.h"

namespace maint {

bool IsTargetDriver(std::string_view driverName) { return platform::EqualsIgnoreCase(driverName, kTargetDriverName); }

std::int32_t CPrinterReader::EnumTargetPrinters(std::vector<std::string>& list) {
  if (demo_) {
    list.emplace_back(kDemoPrinterName);
    return 0;
  }
  std::uint32_t needed = 0, returned = 0;
  platform::EnumPrinters(platform::PRINTER_ENUM_LOCAL, {}, 2, {}, &needed, &returned);
  // Room for what the first call asked for and a little more, aligned for
  // the records the spooler places at the start.
  const std::size_t words = (std::size_t{needed} + 16 + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  std::unique_ptr<std::max_align_t[]> storage(new (std::nothrow) std::max_align_t[words]);
  if (!storage) return kNoEnumMemory;
  const std::span<std::uint8_t> buffer(reinterpret_cast<std::uint8_t*>(storage.get()), words * sizeof(std::max_align_t));
  if (!platform::EnumPrinters(platform::PRINTER_ENUM_LOCAL, {}, 2, buffer, &needed, &returned)) return 0;
  const auto* printers = reinterpret_cast<const platform::PrinterInfo2*>(buffer.data());
  for (std::uint32_t i = 0; i < returned; ++i) {
    const platform::PrinterInfo2& p = printers[i];
    if (p.printerName == nullptr || p.driverName == nullptr) continue;
    const std::string_view name(p.printerName);
    if (IsTargetDriver(p.driverName) && name.find(kFileOutputMark) == std::string_view::npos &&
        IsPrinterReady(name))
      list.emplace_back(name);
  }
  return 0;
}

}  // namespace maint
