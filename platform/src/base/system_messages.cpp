// The system's message texts, one line per error code.
#include "platform/base/system_messages.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/base/last_error.h"

namespace platform {
namespace {

// Turns an error code into its text by binary search in a constant table. The table's order is
// checked while compiling, so an entry added in the wrong place stops the build instead of making
// lookups miss. A code without an entry still gets a text, one that shows its number, so callers
// never receive an empty string for an unknown code.
struct SystemMessage {
  std::uint32_t code;
  // Points to a string literal, which lives as long as the program, so the table owns nothing.
  const char* text;
};

// In rising order of the code.
constexpr SystemMessage kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_INVALID_LEVEL, "The system call level is not correct."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_BUSY, "The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_MORE_DATA, "More data is available."},
    {WAIT_TIMEOUT, "The wait operation timed out."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_REGISTRY_CORRUPT,
     "The registry is corrupted. The structure of one of the files containing registry data is corrupted, or the "
     "system's memory image of the file is corrupted, or the file could not be recovered because the alternate copy "
     "or log was absent or corrupted."},
    {ERROR_REGISTRY_IO_FAILED,
     "An I/O operation initiated by the registry failed unrecoverably. The registry could not read in, or write out, "
     "or flush, one of the files that contain the system's image of the registry."},
    {ERROR_INTERNAL_ERROR, "An internal error occurred."},
    {ERROR_FILE_CORRUPT, "The file or directory is corrupted and unreadable."},
    {ERROR_NO_SYSTEM_RESOURCES, "Insufficient system resources exist to complete the requested service."},
    {ERROR_UNSUPPORTED_TYPE, "Data of this type is not supported."},
    {ERROR_UNKNOWN_PORT, "The specified port is unknown."},
    {ERROR_UNKNOWN_PRINTER_DRIVER, "The printer driver is unknown."},
    {ERROR_UNKNOWN_PRINTPROCESSOR, "The print processor is unknown."},
    {ERROR_INVALID_PRIORITY, "The specified priority is invalid."},
    {ERROR_INVALID_PRINTER_NAME, "The printer name is invalid."},
    {ERROR_PRINTER_ALREADY_EXISTS, "The printer already exists."},
    {ERROR_INVALID_DATATYPE, "The specified datatype is invalid."},
    {ERROR_NOT_ENOUGH_QUOTA, "Not enough quota is available to process this command."},
    {ERROR_PRINTER_DELETED, "The specified printer has been deleted."},
    {ERROR_INVALID_PRINTER_STATE, "The state of the printer is invalid."},
    {ERROR_UNKNOWN_PRINT_MONITOR, "The specified print monitor is unknown."},
    {ERROR_PRINTER_DRIVER_IN_USE, "The specified printer driver is currently in use."},
    {ERROR_SPL_NO_STARTDOC, "A StartDocPrinter call was not issued."},
    {ERROR_PRINT_MONITOR_ALREADY_INSTALLED, "The specified print monitor has already been installed."},
    {ERROR_INVALID_PRINT_MONITOR, "The specified print monitor does not have the required functions."},
    {ERROR_PRINT_MONITOR_IN_USE, "The specified print monitor is currently in use."},
};

// Compares each code with the one before it. Equal neighbours fail as well as falling ones, so
// this one test covers both the order and the uniqueness of the codes. It is constexpr so that the
// assertion below can run it at compile time.
constexpr bool InRisingOrder() {
  // Starts at 1 because the first entry has no predecessor.
  for (std::size_t i = 1; i < std::size(kMessages); ++i)
    if (kMessages[i - 1].code >= kMessages[i].code) return false;
  return true;
}
static_assert(InRisingOrder(), "the messages are looked up by halving: keep them in rising order, each code once");

}  // namespace

std::string SystemMessageText(std::uint32_t code) {
  // Finds the first entry whose code is not below the one asked for. That is the match if there is
  // one, otherwise the next higher entry, or the end when the code is above all in the table.
  const auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), code,
                                   [](const SystemMessage& m, std::uint32_t c) { return m.code < c; });
  // The end must be ruled out before the entry is read, and the code compared, because the search
  // also stops at a neighbour. Code 4, for example, stops at ERROR_ACCESS_DENIED (5), differs from
  // it, and so becomes "Unknown error 0x4".
  if (it != std::end(kMessages) && it->code == code) return it->text;
  // Large enough for the longest case: 16 characters of fixed text, 8 hexadecimal digits for a
  // 32-bit code and the terminator make 25 bytes.
  char unknown[32];
  std::snprintf(unknown, sizeof unknown, "Unknown error 0x%X", static_cast<unsigned>(code));
  return unknown;
}

}  // namespace platform
