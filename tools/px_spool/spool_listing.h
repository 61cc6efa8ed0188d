// px-spool's listings: the spooler's enumerations as lines of text.
#pragma once

#include <string>

namespace px_spool {

// A name as one printable field: control bytes, backslash and tab escaped.
std::string Printable(const char* text);

// Each prints a header line and one tab-separated line per entry; false
// (with the last error set) when the spooler cannot list them.
bool ListPrinters();
bool ListPorts();
bool ListMonitors();
bool ListDrivers();
// Jobs of one printer, or of every printer when `printer` is empty.
bool ListJobs(const std::string& printer);

}  // namespace px_spool
