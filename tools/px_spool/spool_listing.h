// px-spool's listings: the spooler's enumerations as lines of text.
#pragma once

#include <string>

namespace px_spool {

// A name or path as one printable field, as the user typed it ("C:\Spool\x.prn"):
// only control bytes, the tab among them, are shown as "\xHH".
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
