// The three things px-print does, each once its command line is read.
#pragma once

#include "command/print_options.h"

namespace pxprint {

// Prints the image into the output file or the printer; the exit code.
int PrintImage(PrintOptions& o);

// --settings: the driver's document settings in a window; what is applied
// is stored for the user and the printer. The exit code.
int ShowSettings(const PrintOptions& o);

// --install-driver: the driver's files copied into the driver folder from
// the given folder, or from this program's own. The exit code.
int InstallDriver(const PrintOptions& o, const char* argv0);

}  // namespace pxprint
