// pxmsg: the job companion, resident in the user's session. It shows the
// printer driver's messages and hands print files over to the viewer and
// a save dialog, until its terminal event is signalled. It reads no
// argument: whatever the command line holds, it starts as a bare start does.
#include <cstdio>

#include "companion/request_loop.h"
#include "companion/viewer_call.h"

int main() {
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
