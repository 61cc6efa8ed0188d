// pxfv: run by a tool set's uninstaller, hands the ".vlp" association to the
// other tool set's viewer, or removes it when that viewer is not installed.
// The uninstaller gives the switch as the whole command line; an empty line
// or any other text does nothing and says nothing, and the exit code carries
// no result.
#include <string>

#include "platform/process/process_arguments.h"
#include "vlp_association.h"

int main() {
  install::UninstalledToolSet removed{};
  if (install::ParseUninstallSwitch(platform::ProgramCommandLine(), removed)) install::HandOverAssociation(removed);
  return 0;
}
