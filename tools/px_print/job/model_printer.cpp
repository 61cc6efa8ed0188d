// Whether a spooler's printer is one of this model's.
#include "job/model_printer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/last_error.h"
#include "platform/files/windows_path.h"
#include "platform/spooler/spooler.h"

namespace pxprint {
namespace {

// Closes an open printer.
struct PrinterCloser {
  void operator()(platform::SpoolPrinterHandle* printer) const { platform::ClosePrinter(printer); }
};

// The driver's name of an open printer; nothing, with `why`, when the
// spooler does not answer.
std::optional<std::string> DriverOf(platform::PrinterHandle printer, std::string& why) {
  std::uint32_t needed = 0;
  platform::GetPrinter(printer, 2, {}, &needed);
  // The spooler places its records first: the buffer is aligned for them.
  std::vector<std::max_align_t> storage(
      std::max<std::size_t>(1, (std::size_t{needed} + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)));
  const std::span<std::uint8_t> buffer(reinterpret_cast<std::uint8_t*>(storage.data()),
                                       storage.size() * sizeof(std::max_align_t));
  if (!platform::GetPrinter(printer, 2, buffer, &needed)) {
    why = platform::SpoolErrorText(platform::GetLastError());
    return std::nullopt;
  }
  const auto* info = reinterpret_cast<const platform::PrinterInfo2*>(buffer.data());
  return std::string(info->driverName ? info->driverName : "");
}

}  // namespace

std::optional<std::string> NotAModelPrinter(const std::string& name) {
  platform::PrinterHandle handle = nullptr;
  if (!platform::OpenPrinter(name, &handle, nullptr))
    return "cannot open the printer \"" + name + "\": " + platform::SpoolErrorText(platform::GetLastError()) +
           " (px-spool printers lists the printers)";
  const std::unique_ptr<platform::SpoolPrinterHandle, PrinterCloser> printer(handle);
  std::string why;
  const auto driver = DriverOf(handle, why);
  if (!driver) return "the printer \"" + name + "\" cannot tell its driver: " + why;
  if (!platform::EqualsIgnoreCase(*driver, kModelDriver))
    return "the printer \"" + name + "\" has the driver \"" + *driver + "\", not this model's \"" + kModelDriver +
           "\": it cannot take this driver's print data or settings; choose a printer of the model "
           "(px-spool printers lists them)";
  return std::nullopt;
}

}  // namespace pxprint
