// The print spooler: printers, drivers, monitors and ports of the machine.
//
// Every process of one system root sees the same spooler. Its settings live
// in <root>/spooler/spooler.state, a text file (spool_state.h) that readers
// read without a lock and writers replace whole: a writer takes the lock
// file spooler.lock (released by the kernel when the writer dies), rereads
// the state, changes what it was asked to, writes spooler.state.new-<pid>,
// syncs it and renames it over the state. A reader sees the old or the new
// state, never a mixture; a writer killed mid-way leaves the state as it was
// and its unfinished file is removed by the next writer. A state file that
// cannot be read makes every call fail with ERROR_FILE_CORRUPT and is never
// overwritten.
//
// Calls follow the system's print-spooler interface: results are true /
// false with the reason in the thread's last error (last_error.h), except
// that AddPrinter answers a handle and StartDocPrinter a job id (0 on
// failure). Enumerations and GetPrinter use the two-call size protocol: with
// a buffer too small (an empty span included) they fail with
// ERROR_INSUFFICIENT_BUFFER and set `needed`; the records come first in the
// buffer, the texts they point to behind them. The buffer must be aligned
// for pointers (any buffer from new[] or malloc is).
//
// Names compare ignoring the case of ASCII letters and keep the case they
// were made with; they are the narrow (ANSI) bytes the caller gives.
//
// A machine without a state file has the monitor "Local Port" (library
// "localspl.dll", environment "Windows x64") with the device port "LPT1:",
// the print processor "WinPrint" for the data type "RAW", no driver and no
// printer.
//
// Ports: a port belongs to a monitor and is listed while its monitor is
// installed. A device port hands each finished job to the device attached to
// it (spool_device.h); a file-output port writes each finished job to its
// output file (a Windows path in the root, replaced whole by each job). A
// monitor added without ports of its own brings one file-output port of its
// own name writing to "C:\Spool\<name>.prn" (when the name is a valid file
// name). Deleting a monitor keeps its ports' settings for when it returns.
//
// Print jobs: spool_jobs.h; printer-data values: printer_data.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// An open printer. Null is no printer; every call checks its handle.
using PrinterHandle = struct SpoolPrinterHandle*;

// Access rights.
inline constexpr std::uint32_t PRINTER_ACCESS_ADMINISTER = 0x4;
inline constexpr std::uint32_t PRINTER_ACCESS_USE = 0x8;
inline constexpr std::uint32_t PRINTER_ALL_ACCESS = 0xF000C;

// Enumeration flags.
inline constexpr std::uint32_t PRINTER_ENUM_LOCAL = 0x2;

// Printer attributes and status bits.
inline constexpr std::uint32_t PRINTER_ATTRIBUTE_LOCAL = 0x40;
inline constexpr std::uint32_t PRINTER_STATUS_ERROR = 0x2;
inline constexpr std::uint32_t PRINTER_STATUS_NOT_AVAILABLE = 0x1000;

// Port types of PortInfo2.
inline constexpr std::uint32_t PORT_TYPE_WRITE = 0x1;
inline constexpr std::uint32_t PORT_TYPE_READ = 0x2;

// The environment of this machine's drivers and monitors.
inline constexpr const char* kSpoolEnvironment = "Windows x64";

// The spooler's limits, the same for what it writes and what it reads back:
// a call that would pass one is refused and changes nothing.
// Longest name of a printer, driver, monitor, port or document (bytes).
inline constexpr std::size_t kMaxSpoolNameBytes = 255;
// Longest other text: a printer's comment, location, parameters, share name
// and separator file, a driver's files, a port's output file (bytes);
// longer is ERROR_INVALID_PARAMETER.
inline constexpr std::size_t kMaxSpoolTextBytes = 16 * kMaxSpoolNameBytes;
// Most bytes of the spooler's settings as kept in their file (printer-data
// values take two characters a byte): a change that would make them larger
// is ERROR_NOT_ENOUGH_QUOTA.
inline constexpr std::size_t kMaxSpoolStateBytes = 64u << 20;

// Level 2 printer information. `devMode` is always null here; SetPrinter
// ignores `devMode` and `securityDescriptor` (they stay as they were).
struct PrinterInfo2 {
  const char* serverName;
  const char* printerName;
  const char* shareName;
  const char* portName;
  const char* driverName;
  const char* comment;
  const char* location;
  const void* devMode;
  const char* sepFile;
  const char* printProcessor;
  const char* datatype;
  const char* parameters;
  const void* securityDescriptor;
  std::uint32_t attributes;
  std::uint32_t priority;
  std::uint32_t defaultPriority;
  std::uint32_t startTime;
  std::uint32_t untilTime;
  std::uint32_t status;
  std::uint32_t jobs;
  std::uint32_t averagePpm;
};

// Level 2 driver information.
struct DriverInfo2 {
  std::uint32_t version;
  const char* name;
  const char* environment;
  const char* driverPath;
  const char* dataFile;
  const char* configFile;
};

// Level 2 monitor information.
struct MonitorInfo2 {
  const char* name;
  const char* environment;
  const char* dllName;
};

// Level 2 port information; `description` says where the port's jobs go
// ("device" or "file C:\...").
struct PortInfo2 {
  const char* portName;
  const char* monitorName;
  const char* description;
  std::uint32_t portType;
  std::uint32_t reserved;
};

// OpenPrinter's defaults; none, or a null data type, gives the printer's.
struct PrinterDefaults {
  const char* datatype;
  const void* devMode;
  std::uint32_t desiredAccess;
};

// How a port is set up (AddLocalPort).
enum class PortKind { Device, FileOutput };
struct PortSetup {
  std::string name;
  std::string monitor;     // an installed monitor
  PortKind kind = PortKind::Device;
  // FileOutput: a drive path of the root, as every path the spooler keeps
  // (a path from data, windows_path.h).
  std::string outputFile;
};

// Opens a printer by name with `defaults->desiredAccess` (no defaults: use).
// A right the calling identity does not hold on the printer is refused with
// ERROR_ACCESS_DENIED; an unknown printer gives ERROR_INVALID_PRINTER_NAME.
bool OpenPrinter(std::string_view printerName, PrinterHandle* handle, const PrinterDefaults* defaults);
// Closes the handle; a document still open on it is aborted.
bool ClosePrinter(PrinterHandle handle);

// Local printers at level 2 (PrinterInfo2), in the order they were added.
bool EnumPrinters(std::uint32_t flags, std::string_view name, std::uint32_t level, std::span<std::uint8_t> buffer,
                  std::uint32_t* needed, std::uint32_t* returned);
bool GetPrinter(PrinterHandle handle, std::uint32_t level, std::span<std::uint8_t> buffer, std::uint32_t* needed);
// Level 2, command 0: sets port, driver, share name, comment, location,
// separator file, print processor, data type, parameters, attributes,
// priorities, times. Needs administer access. The name cannot change.
// A text beyond kMaxSpoolTextBytes is ERROR_INVALID_PARAMETER (AddPrinter
// too).
bool SetPrinter(PrinterHandle handle, std::uint32_t level, const void* info, std::uint32_t command);
// Level 2: name, port, driver and print processor are required; answers a
// handle with all access, or null with ERROR_PRINTER_ALREADY_EXISTS,
// ERROR_INVALID_PRINTER_NAME, ERROR_UNKNOWN_PRINTER_DRIVER, ERROR_UNKNOWN_PORT,
// ERROR_UNKNOWN_PRINTPROCESSOR or ERROR_INVALID_DATATYPE.
PrinterHandle AddPrinter(std::string_view serverName, std::uint32_t level, const void* info);
// Needs administer access; its waiting jobs stay where they are.
bool DeletePrinter(PrinterHandle handle);
// The rights the logged-on user holds on the printer (the printer's
// security; default PRINTER_ALL_ACCESS). Needs administer access.
bool SetPrinterUserAccess(PrinterHandle handle, std::uint32_t access);

// Drivers at level 2, of `environment` (empty: this machine's).
bool EnumPrinterDrivers(std::string_view serverName, std::string_view environment, std::uint32_t level,
                        std::span<std::uint8_t> buffer, std::uint32_t* needed, std::uint32_t* returned);
// Level 2; an installed driver of that name and environment is replaced.
bool AddPrinterDriver(std::string_view serverName, std::uint32_t level, const void* info);
// ERROR_UNKNOWN_PRINTER_DRIVER, or ERROR_PRINTER_DRIVER_IN_USE while a
// printer uses it.
bool DeletePrinterDriver(std::string_view serverName, std::string_view environment, std::string_view driverName);

bool EnumMonitors(std::string_view serverName, std::uint32_t level, std::span<std::uint8_t> buffer,
                  std::uint32_t* needed, std::uint32_t* returned);
// Level 2; ERROR_PRINT_MONITOR_ALREADY_INSTALLED when one of that name exists.
bool AddMonitor(std::string_view serverName, std::uint32_t level, const void* info);
// ERROR_UNKNOWN_PRINT_MONITOR when missing (environment empty: any),
// ERROR_PRINT_MONITOR_IN_USE while a printer uses one of its ports.
bool DeleteMonitor(std::string_view serverName, std::string_view environment, std::string_view monitorName);

bool EnumPorts(std::string_view serverName, std::uint32_t level, std::span<std::uint8_t> buffer,
               std::uint32_t* needed, std::uint32_t* returned);
// Sets up a port of an installed monitor (the monitor's own configuration
// step): ERROR_UNKNOWN_PRINT_MONITOR, ERROR_ALREADY_EXISTS, ERROR_INVALID_NAME
// (a bad name, or an output file that is no drive path of the root: a host
// path, a share, a device, an empty path or one of more than 259 characters).
bool AddLocalPort(std::string_view serverName, const PortSetup& port);
// ERROR_UNKNOWN_PORT, or ERROR_BUSY while a printer uses it.
bool DeletePort(std::string_view serverName, std::string_view portName);

// How long a writer of the spooler's state waits for another writer's lock
// before failing with ERROR_BUSY (default 5000 ms, real time).
void SetSpoolLockTimeoutMs(std::uint32_t ms);

// The system's error number as a short English text ("printer already
// exists"), for tools; "error <n>" for numbers it does not know.
std::string SpoolErrorText(std::uint32_t error);

}  // namespace platform
