// The ports of the family's printers: parked on "LPT1:" while the port
// monitor of "PXFPort" is replaced, and moved back afterwards.
#pragma once

#include <string_view>

#include "install_host.h"

namespace install {

// Sets the port of the printer `name` to `port`. A printer that cannot be
// opened is nothing to do (true, *moved false); a failed read or write is
// shown and gives false.
bool FindResetPrinter(InstallHost& host, std::string_view name, std::string_view port, bool* moved = nullptr);

// Looks at every local printer: `familySeen` when one uses a driver of the
// maker's family, `modelSeen` when one uses this model's driver. Every
// printer on "PXFPort" (any letter case) is parked on "LPT1:" and noted in
// the journal. The number of the family's printers, or -1 (both flags
// clear) when the printers cannot be listed.
int FindPXFPrinter(InstallContext& context, bool& familySeen, bool& modelSeen);

// Moves the printers this run parked, and only those, back from "LPT1:" to
// "PXFPort" (a parked printer that has meanwhile left "LPT1:" stays where it
// is) and takes them off the journal. False when the printers cannot be
// listed or a move fails; the others are still moved. `step` names the
// caller in the error boxes ("SetPrinterPort").
bool MoveParkedPrintersBack(InstallContext& context, std::string_view step);

// The sequence's step after the driver install: every printer of the
// family on "LPT1:" (exactly) is moved to "PXFPort", whether or not this
// run parked it there, and so is every other printer this run parked. False
// when the printers cannot be listed or a move fails; the others are still
// moved.
bool SetPrinterPort(InstallContext& context);

}  // namespace install
