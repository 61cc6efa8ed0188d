// The calling thread's last error, as the system keeps it, and its values.
#pragma once

#include <cstdint>

namespace platform {

// The value belongs to the calling thread, so read it on the thread where the call failed, and
// before another call there can set it anew.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t error);

// Error numbers the modules set or test.
inline constexpr std::uint32_t ERROR_SUCCESS = 0;
// 2 means the file itself is missing, 3 that a folder on the way to it is. Code that treats both
// as "not there" has to test both.
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
// HresultFromWin32 (com.h) turns this into 0x80070008, which is not E_OUTOFMEMORY (0x8007000E).
inline constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr std::uint32_t ERROR_WRITE_FAULT = 29;
inline constexpr std::uint32_t ERROR_NOT_SUPPORTED = 50;
// 87 is 0x57, so HresultFromWin32 gives 0x80070057, the same value as E_INVALIDARG.
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_DISK_FULL = 112;
// Windows has two numbers for a buffer that is too small, this one and ERROR_MORE_DATA (234).
// Which one comes back depends on the call, so a retry with a larger buffer must test for the
// right one.
inline constexpr std::uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr std::uint32_t ERROR_INVALID_NAME = 123;
inline constexpr std::uint32_t ERROR_INVALID_LEVEL = 124;
inline constexpr std::uint32_t ERROR_MOD_NOT_FOUND = 126;
inline constexpr std::uint32_t ERROR_PROC_NOT_FOUND = 127;
inline constexpr std::uint32_t ERROR_BUSY = 170;
inline constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;
inline constexpr std::uint32_t ERROR_MORE_DATA = 234;
// It has no ERROR_ prefix because Windows also uses this number as the result of a wait that timed
// out.
inline constexpr std::uint32_t WAIT_TIMEOUT = 258;
inline constexpr std::uint32_t ERROR_DIRECTORY = 267;
inline constexpr std::uint32_t ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr std::uint32_t ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr std::uint32_t ERROR_INTERNAL_ERROR = 1359;
inline constexpr std::uint32_t ERROR_FILE_CORRUPT = 1392;
inline constexpr std::uint32_t ERROR_NO_SYSTEM_RESOURCES = 1450;
inline constexpr std::uint32_t ERROR_UNSUPPORTED_TYPE = 1630;

// The print spooler's (spooler.h, spool_jobs.h).
inline constexpr std::uint32_t ERROR_UNKNOWN_PORT = 1796;
// Listed out of numeric order, between 1796 and 1797.
inline constexpr std::uint32_t ERROR_NOT_ENOUGH_QUOTA = 1816;
inline constexpr std::uint32_t ERROR_UNKNOWN_PRINTER_DRIVER = 1797;
inline constexpr std::uint32_t ERROR_UNKNOWN_PRINTPROCESSOR = 1798;
inline constexpr std::uint32_t ERROR_INVALID_PRIORITY = 1800;
inline constexpr std::uint32_t ERROR_INVALID_PRINTER_NAME = 1801;
// An existing printer has its own number, as has an installed monitor (3006). A test for
// ERROR_ALREADY_EXISTS (183) alone matches neither.
inline constexpr std::uint32_t ERROR_PRINTER_ALREADY_EXISTS = 1802;
inline constexpr std::uint32_t ERROR_INVALID_DATATYPE = 1804;
inline constexpr std::uint32_t ERROR_PRINTER_DELETED = 1905;
inline constexpr std::uint32_t ERROR_INVALID_PRINTER_STATE = 1906;
inline constexpr std::uint32_t ERROR_UNKNOWN_PRINT_MONITOR = 3000;
inline constexpr std::uint32_t ERROR_PRINTER_DRIVER_IN_USE = 3001;
// In Windows this means that no StartDocPrinter call was issued for the printer handle.
inline constexpr std::uint32_t ERROR_SPL_NO_STARTDOC = 3003;
inline constexpr std::uint32_t ERROR_PRINT_MONITOR_ALREADY_INSTALLED = 3006;
inline constexpr std::uint32_t ERROR_INVALID_PRINT_MONITOR = 3007;
inline constexpr std::uint32_t ERROR_PRINT_MONITOR_IN_USE = 3008;

}  // namespace platform
