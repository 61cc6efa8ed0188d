// The job companion's request loop: one resident instance that waits for
// requests on the companion channel and acts on each in turn.
#pragma once

#include <optional>

#include "companion/print_file_handover.h"
#include "driver_common/companion_request.h"

namespace companion {

enum class LoopEnd {
  Stopped,         // the terminal event ended the loop
  AlreadyRunning,  // another companion runs; nothing was touched
  ChannelFailed,   // a named object of the channel could not be made
};

// Takes the resident mutex, then serves requests until the terminal event
// is signalled. Each request is read under the communication mutex, acted
// on, and answered with the answer event (also when it could not be read,
// or memory ran out on the way: the loop then goes on to the next request).
LoopEnd RunRequestLoop(const HandOverSetup& setup);

// The request file of the Windows folder, read for one record's worth (a
// longer file for its first 2024 bytes): nothing when it cannot be read or
// is too short to hold the record's kind.
std::optional<driver::CompanionRequest> ReadRequestFile();

// Acts on the record by its kind: 1 a message box, 2 and 3 the hand-over,
// anything else "Vista Data Error". Returns when the user is done.
void DispatchRequest(const driver::CompanionRequest& record, const HandOverSetup& setup);

}  // namespace companion
