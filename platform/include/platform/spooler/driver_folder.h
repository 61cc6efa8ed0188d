// The folder that holds the installed printer drivers' files.
#pragma once

#include <string>

namespace platform {

// The spooler's driver folder of the machine's printing environment
// ("C:\Windows\System32\spool\drivers\x64\3"), without a trailing backslash:
// the universal driver loads its plug-ins from here and nowhere else.
std::string PrinterDriverFolder();

}  // namespace platform
