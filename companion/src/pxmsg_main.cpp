// pxmsg: the job companion, resident in the user's session. It shows the
// printer driver's messages and hands print files over to the viewer and
// a save dialog, until its terminal event is signalled.
#include <cstdio>

#include "companion/request_loop.h"
#include "companion/viewer_call.h"
#include "platform/process/program_usage.h"

namespace {

constexpr const char* kHelp =
    "Usage: pxmsg\n"
    "\n"
    "The job companion: a program without a window of its own that stays\n"
    "resident in the logged-on user's session and serves the companion channel\n"
    "(the request file C:\\Windows\\pxdata.pxd and the named objects\n"
    "\"Global\\PX-208_...\"). It shows the printer driver's messages in a box\n"
    "and, when a print file is handed over, previews it in the viewer library\n"
    "(PXQDlg, libPXQDlg.so in this program's folder), offers to save it as a\n"
    ".vlp file, warns when the name breaks the 8.3 rule for print files, and\n"
    "deletes the handed-over file from C:\\ProgramData\\Quorvex\\HandOver.\n"
    "\n"
    "Only one companion runs on a machine: a second one ends at once. The\n"
    "companion ends when the event \"Global\\PX-208_TerminalEvent\" is signalled.\n"
    "\n"
    "PX315_SYSTEM_ROOT chooses the system root; PX315_UI=window shows real\n"
    "windows (a display is needed), PX315_UI=headless none (every box closes\n"
    "at once). Without PX315_UI real windows are used when a display is present.\n"
    "\n"
    "Exit codes: 0 the terminal event ended the companion, or another companion\n"
    "already runs; 1 the channel's named objects cannot be made; 2 a bad option.\n";

}  // namespace

int main(int argc, char** argv) {
  if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kHelp);
  if (argc > 1) return platform::UsageError("pxmsg", "unknown argument " + platform::Quoted(argv[1]) + ": pxmsg takes none");
  const companion::HandOverSetup setup{companion::ProgramFolder()};
  switch (companion::RunRequestLoop(setup)) {
    case companion::LoopEnd::Stopped:
      return 0;
    case companion::LoopEnd::AlreadyRunning:
      std::fputs("pxmsg: another companion already runs on this machine; this one ends\n", stderr);
      return 0;
    case companion::LoopEnd::ChannelFailed:
      break;
  }
  std::fputs("pxmsg: the companion channel's named objects cannot be made or waited on\n", stderr);
  return 1;
}
