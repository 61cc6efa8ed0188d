// Printers, drivers, monitors and ports: open, enumerate, add, set, delete.
#include "platform/spooler/spooler.h"

#include <initializer_list>
#include <map>
#include <string>

#include "platform/base/faults.h"
#include "platform/base/identity.h"
#include "platform/base/last_error.h"
#include "platform/spooler/spool_jobs.h"
#include "platform/files/windows_path.h"
#include "printer_handles.h"
#include "spool_queue.h"
#include "spool_store.h"

namespace platform {
namespace {

using spool::PackInfos;
using spool::SpoolState;

// Carries out the calls that open, list, add, change and delete printers, drivers, monitors and
// ports. A reading call loads its own copy of the state and packs records from it into the
// caller's buffer. A changing call checks its arguments first, then hands UpdateState a function
// that makes the checks depending on the state and edits it; an error from that function becomes
// the last error and nothing is saved. Printers are changed through handles, which carry the
// access granted when they were made, while the other objects are addressed by name.
constexpr std::string_view kPrintProcessor = "WinPrint";
constexpr std::string_view kRawDatatype = "RAW";

// Lets a null text in a caller's record count as an empty one, since a std::string must not be
// built from null.
const char* OrEmpty(const char* text) { return text ? text : ""; }

// The fault SpoolerCall refuses the call as access denied.
bool Refused(std::string_view call, std::string_view name) {
  // Opening a printer called Laser gives the subject "OpenPrinter Laser", which names both the
  // call and the object.
  std::string subject(call);
  subject += ' ';
  subject += name;
  if (!FaultActive(Fault::SpoolerCall, subject)) return false;
  SetLastError(ERROR_ACCESS_DENIED);
  return true;
}

bool LocalServer(std::string_view server) {
  if (server.empty()) return true;
  SetLastError(ERROR_INVALID_NAME);
  return false;
}

bool LevelIs(std::uint32_t level, std::uint32_t wanted) {
  if (level == wanted) return true;
  SetLastError(ERROR_INVALID_LEVEL);
  return false;
}

// The start of every enumeration: nothing returned yet, a local server,
// level 2, the state read.
bool BeginEnum(std::string_view server, std::uint32_t level, std::uint32_t* needed, std::uint32_t* returned,
               SpoolState& state) {
  // Cleared before the checks so that a failing call leaves zeros and not stale counts. Either
  // pointer may be null here.
  if (needed) *needed = 0;
  if (returned) *returned = 0;
  return LocalServer(server) && LevelIs(level, 2) && spool::ReadState(state);
}

// Checks the names of a level-2 printer record against the state.
std::uint32_t CheckPrinterLinks(SpoolState& s, const PrinterInfo2& info) {
  // A driver counts only under kSpoolEnvironment; one added for another environment cannot serve a
  // printer.
  if (!s.FindDriver(OrEmpty(info.driverName), kSpoolEnvironment)) return ERROR_UNKNOWN_PRINTER_DRIVER;
  if (!s.FindLivePort(OrEmpty(info.portName))) return ERROR_UNKNOWN_PORT;
  // Unlike the data type, the processor has no default: a null becomes empty and is refused.
  if (!EqualsIgnoreCase(OrEmpty(info.printProcessor), kPrintProcessor)) return ERROR_UNKNOWN_PRINTPROCESSOR;
  if (info.datatype && *info.datatype && !EqualsIgnoreCase(info.datatype, kRawDatatype)) return ERROR_INVALID_DATATYPE;
  return ERROR_SUCCESS;
}

// Whether every text fits the spooler's limit; ERROR_INVALID_PARAMETER
// when one does not.
bool TextsFit(std::initializer_list<const char*> texts) {
  // The length is counted in bytes, and a text of exactly kMaxSpoolTextBytes still passes. Null is
  // skipped, as it is stored as an empty text.
  for (const char* text : texts)
    if (text && std::char_traits<char>::length(text) > kMaxSpoolTextBytes) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
  return true;
}

// Driver, port, processor and data type are left out because CheckPrinterLinks matches them
// against known names, and the printer's own name is checked by the callers.
bool PrinterTextsFit(const PrinterInfo2& info) {
  return TextsFit({info.shareName, info.comment, info.location, info.sepFile, info.parameters});
}

// Copies a checked level-2 record; driver and port keep their installed names.
void CopyInfo(SpoolState& state, spool::PrinterRecord& p, const PrinterInfo2& info) {
  // Both lookups are used without a null check, so CheckPrinterLinks must have passed on this same
  // state first. The record's name and userAccess are not touched here.
  p.driver = state.FindDriver(OrEmpty(info.driverName), kSpoolEnvironment)->name;
  p.port = state.FindLivePort(OrEmpty(info.portName))->name;
  p.processor = kPrintProcessor;
  p.datatype = info.datatype && *info.datatype ? info.datatype : std::string(kRawDatatype);
  p.shareName = OrEmpty(info.shareName);
  p.comment = OrEmpty(info.comment);
  p.location = OrEmpty(info.location);
  p.sepFile = OrEmpty(info.sepFile);
  p.parameters = OrEmpty(info.parameters);
  p.attributes = info.attributes | PRINTER_ATTRIBUTE_LOCAL;
  // A priority of 0 counts as none given and becomes 1; 5 stays 5.
  p.priority = info.priority ? info.priority : 1;
  p.defaultPriority = info.defaultPriority;
  p.startTime = info.startTime;
  p.untilTime = info.untilTime;
  p.status = info.status;
}

void DescribePrinter(const spool::PrinterRecord& p, std::uint32_t jobs, PrinterInfo2& r, spool::TextSink& text) {
  r.serverName = nullptr;
  r.printerName = text(p.name);
  r.shareName = text(p.shareName);
  r.portName = text(p.port);
  r.driverName = text(p.driver);
  r.comment = text(p.comment);
  r.location = text(p.location);
  r.devMode = nullptr;
  r.sepFile = text(p.sepFile);
  r.printProcessor = text(p.processor);
  r.datatype = text(p.datatype);
  r.parameters = text(p.parameters);
  r.securityDescriptor = nullptr;
  r.attributes = p.attributes;
  r.priority = p.priority;
  r.defaultPriority = p.defaultPriority;
  r.startTime = p.startTime;
  r.untilTime = p.untilTime;
  r.status = p.status;
  r.jobs = jobs;
  r.averagePpm = 0;
}

// The count is not read from the printer's record but taken from a listing made at the time of the
// call.
std::uint32_t JobCount(const spool::PrinterRecord& p) {
  return static_cast<std::uint32_t>(spool::ListJobs(p.name, p.port).size());
}

bool UsedByPrinter(const SpoolState& state, std::string_view port) {
  for (const auto& p : state.printers)
    if (EqualsIgnoreCase(p.port, port)) return true;
  return false;
}

// Erases the first item `matches` takes, unless `busy` answers why not;
// `missing` when none matches.
template <typename T, typename Match, typename Busy>
std::uint32_t EraseOne(std::vector<T>& items, Match matches, Busy busy, std::uint32_t missing) {
  // Only the first match counts: if it is busy, the search ends with that answer. Inside
  // UpdateState a refusal means that nothing is written. Returning right after the erase matters,
  // since erase invalidates `it`.
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (!matches(*it)) continue;
    if (const std::uint32_t why = busy(*it); why != ERROR_SUCCESS) return why;
    items.erase(it);
    return ERROR_SUCCESS;
  }
  return missing;
}

bool ValidFileName(std::string_view name) {
  // Looks for characters that Windows forbids in file names, among them both slashes, so a name
  // that passes stays one path component. An empty name passes.
  return name.find_first_of("\\/:*?\"<>|") == std::string_view::npos;
}

}  // namespace

// On success the handle holds the access asked for, not all that the user could have had, and
// later calls check that. A call that fails after the first check leaves *handle null.
bool OpenPrinter(std::string_view printerName, PrinterHandle* handle, const PrinterDefaults* defaults) {
  if (!handle) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  *handle = nullptr;
  if (Refused("OpenPrinter", printerName)) return false;
  SpoolState state;
  if (!spool::ReadState(state)) return false;
  const spool::PrinterRecord* p = state.FindPrinter(printerName);
  if (!p) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  // Asking for nothing, through null defaults or an access of 0, means PRINTER_ACCESS_USE.
  const std::uint32_t wanted = defaults && defaults->desiredAccess ? defaults->desiredAccess : PRINTER_ACCESS_USE;
  // A thread running as the spooler holds full access; any other is bound by the printer's
  // userAccess, which SetPrinterUserAccess changes.
  const std::uint32_t held = ThreadIdentity() == Identity::Spooler ? PRINTER_ALL_ACCESS : p->userAccess;
  // What remains after removing the held bits was asked for but not granted: wanted 12 with held 4
  // leaves 8, so the open is denied.
  if ((wanted & ~held) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // A null data type leaves the choice to the printer; a given one must be RAW, in any letter
  // case.
  if (defaults && defaults->datatype && !EqualsIgnoreCase(defaults->datatype, kRawDatatype)) {
    SetLastError(ERROR_INVALID_DATATYPE);
    return false;
  }
  *handle = spool::NewHandle(p->name, wanted, p->datatype);
  return true;
}

bool ClosePrinter(PrinterHandle handle) {
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!h) return false;
  // A job id other than 0 means a document is still open. It is aborted before the handle is freed
  // because AbortPrinter needs the handle, and its result does not keep the handle from closing.
  if (h->jobId) AbortPrinter(handle);
  spool::FreeHandle(handle);
  return true;
}

bool EnumPrinters(std::uint32_t flags, std::string_view name, std::uint32_t level, std::span<std::uint8_t> buffer,
                  std::uint32_t* needed, std::uint32_t* returned) {
  SpoolState state;
  if (!BeginEnum(name, level, needed, returned, state) || Refused("EnumPrinters", name)) return false;
  // Without PRINTER_ENUM_LOCAL the count is 0 and an empty list is packed; the flag is not
  // required.
  const bool local = (flags & PRINTER_ENUM_LOCAL) != 0;
  const std::size_t count = local ? state.printers.size() : 0;
  std::vector<std::uint32_t> jobs(count);
  // Jobs are counted before packing, one listing per printer, so the packing function only copies.
  for (std::size_t i = 0; i < count; ++i) jobs[i] = JobCount(state.printers[i]);
  return PackInfos<PrinterInfo2>(buffer, needed, returned, count, [&](std::size_t i, PrinterInfo2& r, auto& text) {
    DescribePrinter(state.printers[i], jobs[i], r, text);
  });
}

bool GetPrinter(PrinterHandle handle, std::uint32_t level, std::span<std::uint8_t> buffer, std::uint32_t* needed) {
  if (needed) *needed = 0;
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!h || !LevelIs(level, 2) || Refused("GetPrinter", h->printer)) return false;
  SpoolState state;
  if (!spool::ReadState(state)) return false;
  // The handle outlives any one read of the state, so its printer is looked up again; `p` points
  // into `state`, which must live until packing ends.
  const spool::PrinterRecord* p = spool::HandlePrinter(state, *h);
  if (!p) return false;
  const std::uint32_t jobs = JobCount(*p);
  return PackInfos<PrinterInfo2>(buffer, needed, nullptr, 1, [&](std::size_t, PrinterInfo2& r, auto& text) {
    DescribePrinter(*p, jobs, r, text);
  });
}

bool SetPrinter(PrinterHandle handle, std::uint32_t level, const void* info, std::uint32_t command) {
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!h || !LevelIs(level, 2) || Refused("SetPrinter", h->printer)) return false;
  if (!info || command != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Goes by the access the handle was opened with, so raising the user's rights later does not
  // help a handle already open.
  if (!(h->access & PRINTER_ACCESS_ADMINISTER)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const auto& in = *static_cast<const PrinterInfo2*>(info);
  if (!PrinterTextsFit(in)) return false;
  return spool::UpdateState([&](SpoolState& state) -> std::uint32_t {
    // Looked up under the lock, because another process may have deleted the printer since the
    // handle was opened.
    spool::PrinterRecord* p = spool::HandlePrinter(state, *h);
    if (!p) return ERROR_PRINTER_DELETED;
    // A printer cannot be renamed here: the name may be null or the current one in any letter
    // case, and the stored spelling stays.
    if (in.printerName && !EqualsIgnoreCase(in.printerName, p->name)) return ERROR_INVALID_PRINTER_NAME;
    // CopyInfo depends on this check having passed, and the lock keeps the driver and port from
    // being deleted before the record is saved.
    if (const std::uint32_t links = CheckPrinterLinks(state, in); links != ERROR_SUCCESS) return links;
    CopyInfo(state, *p, in);
    return ERROR_SUCCESS;
  });
}

PrinterHandle AddPrinter(std::string_view serverName, std::uint32_t level, const void* info) {
  if (!LocalServer(serverName) || !LevelIs(level, 2)) return nullptr;
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto& in = *static_cast<const PrinterInfo2*>(info);
  const std::string name = OrEmpty(in.printerName);
  if (Refused("AddPrinter", name)) return nullptr;
  if (!spool::ValidObjectName(name, true)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  if (!PrinterTextsFit(in)) return nullptr;
  // They carry the name and data type out of the function below, since its state is gone when
  // UpdateState returns.
  std::string stored, datatype;
  const bool added = spool::UpdateState([&](SpoolState& state) -> std::uint32_t {
    // Checked under the lock, so of two programs adding the same name at once one gets this error.
    if (state.FindPrinter(name)) return ERROR_PRINTER_ALREADY_EXISTS;
    if (state.printers.size() >= spool::kMaxStateObjects) return ERROR_NOT_ENOUGH_MEMORY;
    if (const std::uint32_t links = CheckPrinterLinks(state, in); links != ERROR_SUCCESS) return links;
    spool::PrinterRecord p;
    p.name = name;
    CopyInfo(state, p, in);
    stored = p.name;
    datatype = p.datatype;
    state.printers.push_back(std::move(p));
    return ERROR_SUCCESS;
  });
  // Whoever adds a printer gets a handle with full access, whatever its userAccess says.
  return added ? spool::NewHandle(stored, PRINTER_ALL_ACCESS, datatype) : nullptr;
}

// Removes the record only: the jobs are not looked at, and the handle stays open until
// ClosePrinter. Deleting twice answers ERROR_PRINTER_DELETED.
bool DeletePrinter(PrinterHandle handle) {
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!h || Refused("DeletePrinter", h->printer)) return false;
  if (!(h->access & PRINTER_ACCESS_ADMINISTER)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return spool::UpdateState([&](SpoolState& state) {
    return EraseOne(
        state.printers, [&](const auto& p) { return EqualsIgnoreCase(p.name, h->printer); },
        [](const auto&) { return ERROR_SUCCESS; }, ERROR_PRINTER_DELETED);
  });
}

// Sets what later opens by threads other than the spooler's may ask for; handles already open keep
// their access.
bool SetPrinterUserAccess(PrinterHandle handle, std::uint32_t access) {
  SpoolPrinterHandle* h = spool::CheckHandle(handle);
  if (!h) return false;
  if (!(h->access & PRINTER_ACCESS_ADMINISTER)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return spool::UpdateState([&](SpoolState& state) -> std::uint32_t {
    spool::PrinterRecord* p = spool::HandlePrinter(state, *h);
    if (!p) return ERROR_PRINTER_DELETED;
    p->userAccess = access;
    return ERROR_SUCCESS;
  });
}

bool EnumPrinterDrivers(std::string_view serverName, std::string_view environment, std::uint32_t level,
                        std::span<std::uint8_t> buffer, std::uint32_t* needed, std::uint32_t* returned) {
  SpoolState state;
  if (!BeginEnum(serverName, level, needed, returned, state) || Refused("EnumPrinterDrivers", environment))
    return false;
  const std::string_view env = environment.empty() ? std::string_view(kSpoolEnvironment) : environment;
  // Pointers into state.drivers, valid because `state` is not changed before the packing is done.
  std::vector<const spool::DriverRecord*> drivers;
  for (const auto& d : state.drivers)
    if (EqualsIgnoreCase(d.environment, env)) drivers.push_back(&d);
  return PackInfos<DriverInfo2>(buffer, needed, returned, drivers.size(),
                                [&](std::size_t i, DriverInfo2& r, auto& text) {
                                  const auto& d = *drivers[i];
                                  r.version = d.version;
                                  r.name = text(d.name);
                                  r.environment = text(d.environment);
                                  r.driverPath = text(d.driverPath);
                                  r.dataFile = text(d.dataFile);
                                  r.configFile = text(d.configFile);
                                });
}

bool AddPrinterDriver(std::string_view serverName, std::uint32_t level, const void* info) {
  if (!LocalServer(serverName) || !LevelIs(level, 2)) return false;
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const auto& in = *static_cast<const DriverInfo2*>(info);
  spool::DriverRecord d;
  d.name = OrEmpty(in.name);
  // Null and empty both mean the spooler's own environment.
  d.environment = in.environment && *in.environment ? in.environment : kSpoolEnvironment;
  d.version = in.version;
  d.driverPath = OrEmpty(in.driverPath);
  d.dataFile = OrEmpty(in.dataFile);
  d.configFile = OrEmpty(in.configFile);
  if (Refused("AddPrinterDriver", d.name)) return false;
  if (!spool::ValidObjectName(d.name, false) || !spool::ValidObjectName(d.environment, false)) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  if (!TextsFit({in.driverPath, in.dataFile, in.configFile})) return false;
  return spool::UpdateState([&](SpoolState& state) -> std::uint32_t {
    // Adding an installed driver again updates it in place, keeping the installed spelling of its
    // name. The limit on objects below therefore applies just to new ones.
    if (spool::DriverRecord* old = state.FindDriver(d.name, d.environment)) {
      d.name = old->name;
      *old = d;
      return ERROR_SUCCESS;
    }
    if (state.drivers.size() >= spool::kMaxStateObjects) return ERROR_NOT_ENOUGH_MEMORY;
    state.drivers.push_back(d);
    return ERROR_SUCCESS;
  });
}

bool DeletePrinterDriver(std::string_view serverName, std::string_view environment, std::string_view driverName) {
  if (!LocalServer(serverName) || Refused("DeletePrinterDriver", driverName)) return false;
  const std::string_view env = environment.empty() ? std::string_view(kSpoolEnvironment) : environment;
  return spool::UpdateState([&](SpoolState& state) {
    return EraseOne(
        state.drivers,
        [&](const auto& d) { return EqualsIgnoreCase(d.name, driverName) && EqualsIgnoreCase(d.environment, env); },
        [&](const auto& d) {
          // Printers refer to their driver by name, and CheckPrinterLinks insists on an installed
          // one, so the driver stays while a printer still names it.
          for (const auto& p : state.printers)
            if (EqualsIgnoreCase(p.driver, d.name)) return ERROR_PRINTER_DRIVER_IN_USE;
          return ERROR_SUCCESS;
        },
        ERROR_UNKNOWN_PRINTER_DRIVER);
  });
}

bool EnumMonitors(std::string_view serverName, std::uint32_t level, std::span<std::uint8_t> buffer,
                  std::uint32_t* needed, std::uint32_t* returned) {
  SpoolState state;
  if (!BeginEnum(serverName, level, needed, returned, state)) return false;
  return PackInfos<MonitorInfo2>(buffer, needed, returned, state.monitors.size(),
                                 [&](std::size_t i, MonitorInfo2& r, auto& text) {
                                   r.name = text(state.monitors[i].name);
                                   r.environment = text(state.monitors[i].environment);
                                   r.dllName = text(state.monitors[i].library);
                                 });
}

bool AddMonitor(std::string_view serverName, std::uint32_t level, const void* info) {
  if (!LocalServer(serverName) || !LevelIs(level, 2)) return false;
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const auto& in = *static_cast<const MonitorInfo2*>(info);
  spool::MonitorRecord m{OrEmpty(in.name), in.environment && *in.environment ? in.environment : kSpoolEnvironment,
                         OrEmpty(in.dllName)};
  if (Refused("AddMonitor", m.name)) return false;
  if (!spool::ValidObjectName(m.name, false) || !spool::ValidObjectName(m.environment, false) ||
      !spool::ValidObjectName(m.library, false)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return spool::UpdateState([&](SpoolState& state) -> std::uint32_t {
    if (state.FindMonitor(m.name)) return ERROR_PRINT_MONITOR_ALREADY_INSTALLED;
    if (state.monitors.size() >= spool::kMaxStateObjects) return ERROR_NOT_ENOUGH_MEMORY;
    // A new monitor gets a port of its own name if it has none: Archive yields the port Archive,
    // writing to C:\Spool\Archive.prn. Ports may be there already, because DeleteMonitor leaves
    // them in the state. When the name cannot be a file name, the path is not accepted or the port
    // name is taken, the monitor is added without a port.
    bool hasPorts = false;
    for (const auto& p : state.ports) hasPorts |= EqualsIgnoreCase(p.monitor, m.name);
    const std::string file = "C:\\Spool\\" + m.name + ".prn";
    if (!hasPorts && ValidFileName(m.name) && IsDataPath(file) && !state.FindPort(m.name))
      state.ports.push_back({m.name, m.name, true, file});
    state.monitors.push_back(m);
    return ERROR_SUCCESS;
  });
}

bool DeleteMonitor(std::string_view serverName, std::string_view environment, std::string_view monitorName) {
  if (!LocalServer(serverName) || Refused("DeleteMonitor", monitorName)) return false;
  return spool::UpdateState([&](SpoolState& state) {
    return EraseOne(
        state.monitors,
        [&](const auto& m) {
          // An empty environment takes the first monitor of that name, whatever its own
          // environment.
          return EqualsIgnoreCase(m.name, monitorName) &&
                 (environment.empty() || EqualsIgnoreCase(m.environment, environment));
        },
        [&](const auto& m) {
          // Printers name ports, not monitors, so use is found by way of the monitor's ports.
          // Those ports remain in the state after the monitor is gone.
          for (const auto& port : state.ports)
            if (EqualsIgnoreCase(port.monitor, m.name) && UsedByPrinter(state, port.name))
              return ERROR_PRINT_MONITOR_IN_USE;
          return ERROR_SUCCESS;
        },
        ERROR_UNKNOWN_PRINT_MONITOR);
  });
}

bool EnumPorts(std::string_view serverName, std::uint32_t level, std::span<std::uint8_t> buffer,
               std::uint32_t* needed, std::uint32_t* returned) {
  SpoolState state;
  if (!BeginEnum(serverName, level, needed, returned, state)) return false;
  std::vector<const spool::PortRecord*> ports;
  // Lists the ports that CheckPrinterLinks would accept, since both go by FindLivePort.
  for (const auto& p : state.ports)
    if (state.FindLivePort(p.name)) ports.push_back(&p);
  return PackInfos<PortInfo2>(buffer, needed, returned, ports.size(), [&](std::size_t i, PortInfo2& r, auto& text) {
    const auto& p = *ports[i];
    r.portName = text(p.name);
    r.monitorName = text(p.monitor);
    r.description = text(p.fileOutput ? "file " + p.outputFile : std::string("device"));
    // A port that writes to a file is write-only; a device port can be read as well.
    r.portType = PORT_TYPE_WRITE | (p.fileOutput ? 0 : PORT_TYPE_READ);
    r.reserved = 0;
  });
}

bool AddLocalPort(std::string_view serverName, const PortSetup& port) {
  if (!LocalServer(serverName)) return false;
  // The output path is checked for a file port only; for other kinds it is not even stored.
  if (!spool::ValidObjectName(port.name, false) ||
      (port.kind == PortKind::FileOutput && !IsDataPath(port.outputFile))) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  return spool::UpdateState([&](SpoolState& state) -> std::uint32_t {
    const spool::MonitorRecord* m = state.FindMonitor(port.monitor);
    if (!m) return ERROR_UNKNOWN_PRINT_MONITOR;
    if (state.FindPort(port.name)) return ERROR_ALREADY_EXISTS;
    if (state.ports.size() >= spool::kMaxStateObjects) return ERROR_NOT_ENOUGH_MEMORY;
    // The monitor is stored under its installed spelling, not the caller's.
    state.ports.push_back({port.name, m->name, port.kind == PortKind::FileOutput,
                           port.kind == PortKind::FileOutput ? port.outputFile : std::string()});
    return ERROR_SUCCESS;
  });
}

bool DeletePort(std::string_view serverName, std::string_view portName) {
  if (!LocalServer(serverName)) return false;
  return spool::UpdateState([&](SpoolState& state) {
    // A port that a printer still names is kept, and the answer is ERROR_BUSY.
    return EraseOne(
        state.ports, [&](const auto& p) { return EqualsIgnoreCase(p.name, portName); },
        [&](const auto& p) { return UsedByPrinter(state, p.name) ? ERROR_BUSY : ERROR_SUCCESS; }, ERROR_UNKNOWN_PORT);
  });
}

std::string SpoolErrorText(std::uint32_t error) {
  // Built once, on the first call. The 64 MiB in the quota text is a literal, so it does not
  // follow kMaxStateBytes.
  static const std::map<std::uint32_t, const char*> kTexts = {
      {ERROR_SUCCESS, "success"},
      {ERROR_FILE_NOT_FOUND, "no such value"},
      {ERROR_ACCESS_DENIED, "access denied"},
      {ERROR_INVALID_HANDLE, "invalid handle"},
      {ERROR_NOT_ENOUGH_MEMORY, "not enough memory (or too many entries)"},
      {ERROR_WRITE_FAULT, "the spooler's files cannot be written"},
      {ERROR_NOT_SUPPORTED, "not supported"},
      {ERROR_INVALID_PARAMETER, "invalid parameter"},
      {ERROR_DISK_FULL, "the disk is full"},
      {ERROR_INSUFFICIENT_BUFFER, "buffer too small"},
      {ERROR_INVALID_NAME, "invalid name"},
      {ERROR_INVALID_LEVEL, "invalid level"},
      {ERROR_BUSY, "busy (in use, or another writer holds the spooler's lock)"},
      {ERROR_ALREADY_EXISTS, "already exists"},
      {ERROR_MORE_DATA, "more data than the buffer holds"},
      {ERROR_FILE_CORRUPT, "the spooler's state file is corrupt"},
      {ERROR_UNKNOWN_PORT, "unknown port"},
      {ERROR_NOT_ENOUGH_QUOTA, "the spooler's settings would pass their limit of 64 MiB"},
      {ERROR_UNKNOWN_PRINTER_DRIVER, "unknown printer driver"},
      {ERROR_UNKNOWN_PRINTPROCESSOR, "unknown print processor"},
      {ERROR_INVALID_PRINTER_NAME, "no such printer (or an invalid printer name)"},
      {ERROR_PRINTER_ALREADY_EXISTS, "printer already exists"},
      {ERROR_INVALID_DATATYPE, "invalid data type"},
      {ERROR_PRINTER_DELETED, "the printer has been deleted"},
      {ERROR_INVALID_PRINTER_STATE, "a document is already open on this handle"},
      {ERROR_UNKNOWN_PRINT_MONITOR, "unknown print monitor"},
      {ERROR_PRINTER_DRIVER_IN_USE, "printer driver in use"},
      {ERROR_SPL_NO_STARTDOC, "no document started"},
      {ERROR_PRINT_MONITOR_ALREADY_INSTALLED, "print monitor already installed"},
      {ERROR_PRINT_MONITOR_IN_USE, "print monitor in use"},
  };
  const auto it = kTexts.find(error);
  // A number without a text, say 4000, gives "error 4000".
  return it != kTexts.end() ? it->second : "error " + std::to_string(error);
}

}  // namespace platform
