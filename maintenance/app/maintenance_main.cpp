// PX-315Maintenance: the printer's maintenance wizard (firing adjustment,
// white/colour alignment, log collection).
//
// The command line only counts for demo mode, where it holds "-demo" in any
// letter case; any other word is ignored and the wizard runs all the same,
// so that a shortcut with a stray word still opens the tool.
#include <filesystem>
#include <string>

#include "app/init_instance.h"
#include "platform/process/process_arguments.h"

int main(int argc, char** argv) {
  std::error_code ec;
  std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec || program.empty()) program = argc > 0 ? argv[0] : "PX-315Maintenance";
  const maint::StartOutcome outcome = maint::InitInstance(program, platform::ProgramCommandLine());
  return outcome == maint::StartOutcome::WizardClosed ? 0 : 1;
}
