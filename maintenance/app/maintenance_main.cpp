// PX-315Maintenance: the printer's maintenance wizard (firing adjustment,
// white/colour alignment, log collection).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/init_instance.h"
#include "app/start_switches.h"

namespace {

constexpr const char* kUsage =
    "Usage: PX-315Maintenance [-demo] [--help]\n"
    "\n"
    "The maintenance wizard of the PX-315 printer: firing adjustment of the\n"
    "print heads, white/colour alignment of the platens, and collection of the\n"
    "printer's log into a .zlg file for the service organisation.\n"
    "\n"
    "  -demo    demo mode: no printer is needed, one \"Virtual printer\" is listed;\n"
    "           any word holding \"-demo\" in any letter case switches it on\n"
    "           (--demo, -DEMO)\n"
    "  --help   this text\n"
    "\n"
    "The program's own file name also chooses: \"demo\" in it starts demo mode,\n"
    "a language tag (eng, fre, ger, spa, ita, jpn) the language of its texts;\n"
    "without a tag the installer's language setting decides, else English.\n"
    "Only one instance runs at a time.\n"
    "\n"
    "PX315_UI=window shows real windows (a display is needed); PX315_UI=headless\n"
    "runs without one, where the wizard closes at once.\n"
    "\n"
    "Exit codes: 0 the wizard was closed, 1 another instance is running or the\n"
    "instance lock cannot be had, 2 a bad option.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // The command line counts for demo mode wherever it holds "-demo"
    // (maint::HasDemoWord), so a word holding it is no unknown option.
    if (!maint::HasDemoWord(argv[i])) {
      std::fprintf(stderr, "PX-315Maintenance: unknown option '%s' (see --help)\n", argv[i]);
      return 2;
    }
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argv[i];
  }
  std::error_code ec;
  std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec || program.empty()) program = argc > 0 ? argv[0] : "PX-315Maintenance";
  const maint::StartOutcome outcome = maint::InitInstance(program, commandLine);
  return outcome == maint::StartOutcome::WizardClosed ? 0 : 1;
}
