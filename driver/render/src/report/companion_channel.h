// The writer side of the companion channel: a message handed to the job
// companion in the user's session.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver_common/companion_request.h"

namespace render {

// Bounds of the waits for the companion. The companion holds the
// communication mutex only while it reads the file; it answers once the user
// has closed the message, and a companion that ends meanwhile is noticed at
// the next check.
struct CompanionWaits {
  std::uint32_t writerMs = 30 * 60 * 1000;   // another job's exchange
  std::uint32_t fileMutexMs = 10 * 1000;     // the communication mutex
  std::uint32_t answerMs = 30 * 60 * 1000;   // the user closing the message
  std::uint32_t checkMs = 250;               // how often the companion is looked for while waiting
};
void SetCompanionWaits(const CompanionWaits& waits);  // tests
CompanionWaits CurrentCompanionWaits();

enum class CompanionResult {
  Delivered,       // the companion answered
  NotRunning,      // no companion: nothing written, nothing signalled
  Busy,            // another exchange or the file mutex did not end in time: dropped
  NoAnswer,        // written and signalled, but no answer in time or the companion ended
  ChannelFailed,   // a named object could not be made
};

// Hands `text` (converted to the system ANSI code page, at most 2019 bytes)
// to the companion as a message request and waits, bounded, for its answer.
CompanionResult SendToCompanion(std::u16string_view text);

// Writes the record into the request file of the Windows folder under the
// process's own identity (the spooler's), the thread's identity put back
// afterwards; false when the file cannot be written (it is left as it was).
bool WriteCompanionFile(const driver::CompanionRequest& record);

}  // namespace render
