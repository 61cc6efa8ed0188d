// A machine and a driver package for the installer's tests.
#include "install_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files/files.h"
#include "platform/spooler/spooler.h"
#include "platform/files/system_root.h"
#include "platform/files/windows_path.h"

namespace install::testing {
namespace {

namespace fs = std::filesystem;

// One enumeration's records.
template <typename Info, typename Call>
std::vector<Info> Listed(std::vector<std::uint64_t>& storage, Call call) {
  std::uint32_t needed = 0, count = 0;
  // The empty first call asks for the size: success means there is nothing to list, while a
  // failure is expected to leave the byte count in needed for the second call.
  if (call(std::span<std::uint8_t>(), &needed, &count)) return {};
  // Whole 64-bit words keep the records aligned for the cast below. The division is rounded up by
  // one word, so 20 bytes get 3 words, and the span still passes on exactly needed bytes.
  storage.assign(needed / 8 + 1, 0);
  if (!call(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(storage.data()), needed), &needed, &count))
    return {};
  const auto* records = reinterpret_cast<const Info*>(storage.data());
  // This copies the records but not the text they point to. Pointers into the buffer hold until
  // storage is assigned again or destroyed, which is why the caller owns it.
  return std::vector<Info>(records, records + count);
}

// Binary mode writes the "\r\n" line ends as given. A file already there is truncated first.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

// The root must already hold the system folder and neither copied file, because copy_file creates
// no folders and throws when its target exists.
InstallMachine::InstallMachine(const fs::path& root) : packageDir_("px315-package") {
  setenv(platform::kSystemRootVariable, root.c_str(), 1);  // printui.dll's own view of the machine
  const fs::path system = platform::HostPath("C:\\Windows\\System32");
  fs::copy_file(PX_BIN_FOLDER "rundll32", system / "rundll32");
  fs::copy_file(PX_BIN_FOLDER "libprintui.so", system / "libprintui.so");
  // The blank in the folder name carries over into every path built from packageFolder().
  const fs::path package = packageDir_.path() / "PX-315 Driver";
  fs::create_directories(package);
  fs::copy_file(PX_BIN_FOLDER "libPXFportmon.so", package / "libPXFportmon.so");
  fs::copy_file(PX_BIN_FOLDER "libPXFportui.so", package / "libPXFportui.so");
  // The third word of the first line is what IsOwnOemInf looks for, so a later run can recognise
  // the installed copy as its own. The file listed as K315Uni.dll lies on disk as libK315Uni.so.
  WriteText(package / "PX-315.inf",
            "; Set-up PX315.inf of a driver package for tests\r\n[Models.x64]\r\n\"Quorvex PX-315\"=PX315\r\n"
            "[PX315]\r\nDriverFile=K315Uni.dll\r\nDataFile=K315.vlpi\r\nCopyFiles=Files\r\n"
            "[Files]\r\nK315Uni.dll\r\nK315.vlpi\r\n");
  WriteText(package / "libK315Uni.so", "plug-in");
  WriteText(package / "K315.vlpi", "platen table");
  package_ = package.string();
}

// The variable is removed, not set back to an earlier value, so two machines must not overlap in
// one process.
InstallMachine::~InstallMachine() { unsetenv(platform::kSystemRootVariable); }

// The four listings share one buffer, so each loop must turn its records into strings before the
// next listing overwrites it. Sorting makes two pictures comparable whatever the enumeration
// order. A listing that fails adds no lines, just like an empty one.
std::vector<std::string> SpoolerPicture() {
  std::vector<std::string> lines;
  std::vector<std::uint64_t> storage;
  for (const auto& m : Listed<platform::MonitorInfo2>(storage, [](auto b, auto n, auto c) {
         return platform::EnumMonitors({}, 2, b, n, c);
       }))
    lines.push_back(std::string("monitor ") + m.name + " " + m.dllName);
  for (const auto& p : Listed<platform::PortInfo2>(storage, [](auto b, auto n, auto c) {
         return platform::EnumPorts({}, 2, b, n, c);
       }))
    lines.push_back(std::string("port ") + p.portName + " " + p.monitorName);
  for (const auto& d : Listed<platform::DriverInfo2>(storage, [](auto b, auto n, auto c) {
         return platform::EnumPrinterDrivers({}, {}, 2, b, n, c);
       }))
    lines.push_back(std::string("driver ") + d.name);
  for (const auto& p : Listed<platform::PrinterInfo2>(storage, [](auto b, auto n, auto c) {
         return platform::EnumPrinters(platform::PRINTER_ENUM_LOCAL, {}, 2, b, n, c);
       }))
    lines.push_back(std::string("printer ") + p.printerName + " " + p.portName + " " + p.driverName);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A failed assertion leaves this helper only; the calling test goes on with a recorded failure.
void AddDriver(const char* name) {
  const platform::DriverInfo2 driver{3, name, platform::kSpoolEnvironment, "", "", ""};
  ASSERT_TRUE(platform::AddPrinterDriver({}, 2, &driver));
}

// Registers the monitor without copying its library into the system folder. Tests call it before
// they put a printer on "PXFPort".
void AddFileOutputMonitor() {
  const platform::MonitorInfo2 monitor{"PXFPort", platform::kSpoolEnvironment, "PXFportmon.dll"};
  ASSERT_TRUE(platform::AddMonitor({}, 2, &monitor));
}

// Tests add the driver, and the monitor where its port is used, before the printer. On a null
// handle the assertion returns before ClosePrinter.
void AddPrinter(const char* name, const char* port, const char* driver) {
  platform::PrinterInfo2 info{};
  info.printerName = name;
  info.portName = port;
  info.driverName = driver;
  info.printProcessor = "WinPrint";
  info.datatype = "RAW";
  const platform::PrinterHandle h = platform::AddPrinter({}, 2, &info);
  ASSERT_NE(h, nullptr) << name;
  platform::ClosePrinter(h);
}

// The name must match exactly, letter case included. The port is copied into the returned string
// before storage goes away.
std::string PortOf(const char* name) {
  std::vector<std::uint64_t> storage;
  for (const auto& p : Listed<platform::PrinterInfo2>(storage, [](auto b, auto n, auto c) {
         return platform::EnumPrinters(platform::PRINTER_ENUM_LOCAL, {}, 2, b, n, c);
       }))
    if (std::string_view(p.printerName) == name) return p.portName;
  return {};
}

// Compares whole names: "Quorvex PX-315 USB" does not count as "Quorvex PX-315".
bool DriverInstalled(const char* name) {
  std::vector<std::uint64_t> storage;
  for (const auto& d : Listed<platform::DriverInfo2>(storage, [](auto b, auto n, auto c) {
         return platform::EnumPrinterDrivers({}, {}, 2, b, n, c);
       }))
    if (std::string_view(d.name) == name) return true;
  return false;
}

void UseRecordingRundll() {
  const fs::path program = platform::HostPath("C:\\Windows\\System32") / "rundll32";
  fs::remove(program);
  // The shell's printf repeats its format for each argument, so "Quorvex PX-315" stays on one line
  // despite its blank. The script finds the root through the variable set by InstallMachine, so a
  // machine must be alive when it runs.
  WriteText(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$PX315_SYSTEM_ROOT/c/rundll32-args.txt\"\n");
  ::chmod(program.c_str(), 0755);
}

}  // namespace install::testing
