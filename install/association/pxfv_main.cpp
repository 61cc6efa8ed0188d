// pxfv: run by a tool set's uninstaller, hands the ".vlp" association to the
// other tool set's viewer, or removes it when that viewer is not installed.
#include <cstdio>
#include <string>

#include "platform/process/process_arguments.h"
#include "platform/process/program_usage.h"
#include "vlp_association.h"

namespace {

constexpr const char* kUsage =
    "usage: pxfv -315uninst | -208uninst\n"
    "  -315uninst   the PX-315 tool set is being removed: \".vlp\" files open with the\n"
    "               generic set's viewer (Program Files\\Quorvex\\PX-Tools\\PXQuick.exe)\n"
    "  -208uninst   the generic tool set is being removed: \".vlp\" files open with the\n"
    "               PX-315 set's viewer (Program Files\\Quorvex\\PX-315 Tools\\PXQuick.exe)\n"
    "When that viewer is not installed, the association is removed, but only if it\n"
    "is the one the tool sets made. The switch is the whole command line, exactly.\n"
    "The machine is the system root in $PX315_SYSTEM_ROOT.\n";

}  // namespace

// The uninstaller gives the switch as the whole command line.
int main() {
  const std::string commandLine = platform::ProgramCommandLine();
  if (commandLine == "--help" || commandLine == "-h") return platform::PrintHelp(kUsage);
  install::UninstalledToolSet removed{};
  if (!install::ParseUninstallSwitch(commandLine, removed))
    return platform::UsageError("pxfv", platform::Quoted(commandLine) + " is not a switch of this tool; nothing was changed");
  install::HandOverAssociation(removed);
  return 0;
}
