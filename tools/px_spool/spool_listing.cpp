// px-spool's listings of printers, ports, monitors, drivers and jobs.
#include "spool_listing.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/last_error.h"
#include "platform/spooler/spool_jobs.h"
#include "platform/spooler/spooler.h"

namespace px_spool {
namespace {

// Runs an enumeration with the two-call size protocol; the records are at
// the start of the returned buffer.
using Enumerate = std::function<bool(std::span<std::uint8_t>, std::uint32_t*, std::uint32_t*)>;
bool Fetch(const Enumerate& enumerate, std::vector<std::uint64_t>& storage, std::uint32_t& count) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::uint32_t needed = 0;
    auto bytes = std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(storage.data()), storage.size() * 8);
    if (enumerate(bytes, &needed, &count)) return true;
    if (platform::GetLastError() != platform::ERROR_INSUFFICIENT_BUFFER) return false;
    storage.assign(needed / 8 + 1, 0);  // grown between the two calls: try again
  }
  return false;
}

template <typename T>
const T* Records(const std::vector<std::uint64_t>& storage) {
  return reinterpret_cast<const T*>(storage.data());
}

}  // namespace

std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool ListPrinters() {
  std::vector<std::uint64_t> storage;
  std::uint32_t count = 0;
  if (!Fetch([](auto b, auto n, auto r) { return platform::EnumPrinters(platform::PRINTER_ENUM_LOCAL, {}, 2, b, n, r); },
             storage, count))
    return false;
  std::printf("printer\tdriver\tport\tdatatype\tjobs\n");
  const auto* p = Records<platform::PrinterInfo2>(storage);
  for (std::uint32_t i = 0; i < count; ++i)
    std::printf("%s\t%s\t%s\t%s\t%u\n", Printable(p[i].printerName).c_str(), Printable(p[i].driverName).c_str(),
                Printable(p[i].portName).c_str(), Printable(p[i].datatype).c_str(), p[i].jobs);
  return true;
}

bool ListPorts() {
  std::vector<std::uint64_t> storage;
  std::uint32_t count = 0;
  if (!Fetch([](auto b, auto n, auto r) { return platform::EnumPorts({}, 2, b, n, r); }, storage, count)) return false;
  std::printf("port\tmonitor\toutput\n");
  const auto* p = Records<platform::PortInfo2>(storage);
  for (std::uint32_t i = 0; i < count; ++i)
    std::printf("%s\t%s\t%s\n", Printable(p[i].portName).c_str(), Printable(p[i].monitorName).c_str(),
                Printable(p[i].description).c_str());
  return true;
}

bool ListMonitors() {
  std::vector<std::uint64_t> storage;
  std::uint32_t count = 0;
  if (!Fetch([](auto b, auto n, auto r) { return platform::EnumMonitors({}, 2, b, n, r); }, storage, count))
    return false;
  std::printf("monitor\tenvironment\tlibrary\n");
  const auto* m = Records<platform::MonitorInfo2>(storage);
  for (std::uint32_t i = 0; i < count; ++i)
    std::printf("%s\t%s\t%s\n", Printable(m[i].name).c_str(), Printable(m[i].environment).c_str(),
                Printable(m[i].dllName).c_str());
  return true;
}

bool ListDrivers() {
  std::vector<std::uint64_t> storage;
  std::uint32_t count = 0;
  if (!Fetch([](auto b, auto n, auto r) { return platform::EnumPrinterDrivers({}, {}, 2, b, n, r); }, storage, count))
    return false;
  std::printf("driver\tenvironment\tversion\n");
  const auto* d = Records<platform::DriverInfo2>(storage);
  for (std::uint32_t i = 0; i < count; ++i)
    std::printf("%s\t%s\t%u\n", Printable(d[i].name).c_str(), Printable(d[i].environment).c_str(), d[i].version);
  return true;
}

bool ListJobs(const std::string& printer) {
  std::vector<std::string> names;
  if (printer.empty()) {
    std::vector<std::uint64_t> storage;
    std::uint32_t count = 0;
    if (!Fetch([](auto b, auto n, auto r) { return platform::EnumPrinters(platform::PRINTER_ENUM_LOCAL, {}, 2, b, n, r); },
               storage, count))
      return false;
    for (std::uint32_t i = 0; i < count; ++i) names.push_back(Records<platform::PrinterInfo2>(storage)[i].printerName);
  } else {
    names.push_back(printer);
  }
  std::printf("job\tprinter\tdocument\tuser\tbytes\tstatus\n");
  for (const auto& name : names) {
    platform::PrinterHandle h = nullptr;
    if (!platform::OpenPrinter(name, &h, nullptr)) return false;
    std::vector<std::uint64_t> storage;
    std::uint32_t count = 0;
    const bool ok = Fetch([&](auto b, auto n, auto r) { return platform::EnumJobs(h, 0, 0xFFFFFFFFu, 1, b, n, r); },
                          storage, count);
    const std::uint32_t error = platform::GetLastError();
    platform::ClosePrinter(h);
    if (!ok) {
      platform::SetLastError(error);
      return false;
    }
    const auto* j = Records<platform::JobInfo1>(storage);
    for (std::uint32_t i = 0; i < count; ++i)
      std::printf("%u\t%s\t%s\t%s\t%llu\t%s\n", j[i].jobId, Printable(j[i].printerName).c_str(),
                  Printable(j[i].document).c_str(), Printable(j[i].userName).c_str(),
                  static_cast<unsigned long long>(j[i].size), j[i].statusText);
  }
  return true;
}

}  // namespace px_spool
