// The spooler's settings in memory, and their text file form.
//
// The file, one line each (values percent-coded, spool_text.h):
//   PX315-SPOOLER 1
//   next-job id=7
//   monitor name=Local%20Port env=Windows%20x64 library=localspl.dll
//   port name=LPT1%3A monitor=Local%20Port kind=device
//   port name=PXFPort monitor=PXFPort kind=file file=C%3A%5CSpool%5CPXFPort.prn
//   driver name=... env=... version=3 path=... data=... config=...
//   printer name=... driver=... port=... processor=WinPrint datatype=RAW ...
//   value printer=... name=... type=4 data=01000000
// Every line is checked: a line of another word, a field missing or badly
// coded, a name repeated, a value for no printer or a count beyond its limit
// makes the whole file unreadable (nothing is guessed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spooler/spooler.h"

namespace platform::spool {

// Limits of one state file (the size and the texts: spooler.h).
inline constexpr std::size_t kMaxStateBytes = kMaxSpoolStateBytes;
inline constexpr std::size_t kMaxStateObjects = 4096;  // of each kind
inline constexpr std::size_t kMaxValuesPerPrinter = 1024;

struct MonitorRecord {
  std::string name, environment, library;
};

struct PortRecord {
  std::string name, monitor;
  bool fileOutput = false;
  std::string outputFile;
};

struct DriverRecord {
  std::string name, environment;
  std::uint32_t version = 3;
  std::string driverPath, dataFile, configFile;
};

struct DataValue {
  std::string name;
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};

struct PrinterRecord {
  std::string name, driver, port, processor, datatype;
  std::string shareName, comment, location, sepFile, parameters;
  std::uint32_t attributes = 0, priority = 1, defaultPriority = 0, startTime = 0, untilTime = 0, status = 0;
  std::uint32_t userAccess = 0xF000C;  // rights the logged-on user holds
  std::vector<DataValue> values;
};

struct SpoolState {
  std::uint32_t nextJob = 1;
  std::vector<MonitorRecord> monitors;
  std::vector<PortRecord> ports;  // with the ports of monitors not installed
  std::vector<DriverRecord> drivers;
  std::vector<PrinterRecord> printers;

  // The state of a machine without a state file.
  static SpoolState Fresh();
  // Nothing when `text` is not a well-formed state; `error` names the line.
  static std::optional<SpoolState> Parse(std::string_view text, std::string* error = nullptr);
  std::string Serialize() const;

  MonitorRecord* FindMonitor(std::string_view name);
  PortRecord* FindPort(std::string_view name);
  DriverRecord* FindDriver(std::string_view name, std::string_view environment);
  PrinterRecord* FindPrinter(std::string_view name);
  // A port whose monitor is installed.
  const PortRecord* FindLivePort(std::string_view name) const;
};

DataValue* FindValue(PrinterRecord& printer, std::string_view name);

}  // namespace platform::spool
