// Printer-data values: typed values kept per printer.
//
// Values set with SetPrinterData are kept in the spooler's state with the
// printer. A printer on a device port also sees the values its device serves
// (spool_device.h) while the device is attached: a value of that name waiting
// in the device's queue is handed out once, in order; without one, the
// device's plain value of that name; the printer's own value last. A reader
// whose buffer is too small for a queued value gets ERROR_MORE_DATA and the
// value stays for the next read.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/spooler/spooler.h"

namespace platform {

// Value types, numbered as the registry numbers them.
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

// Most bytes of one printer-data value.
inline constexpr std::size_t kMaxPrinterDataBytes = 1u << 20;

// ERROR_SUCCESS with the type and `needed` bytes copied; ERROR_MORE_DATA with
// `needed` set when the buffer is smaller; ERROR_FILE_NOT_FOUND when there is
// no such value; ERROR_INVALID_HANDLE. `type` may be null.
std::uint32_t GetPrinterData(PrinterHandle handle, std::string_view valueName, std::uint32_t* type,
                             std::span<std::uint8_t> data, std::uint32_t* needed);
// Needs administer access; ERROR_SUCCESS or the reason.
std::uint32_t SetPrinterData(PrinterHandle handle, std::string_view valueName, std::uint32_t type,
                             std::span<const std::uint8_t> data);

}  // namespace platform
