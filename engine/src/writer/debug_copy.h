// The debug copy "prndata.dat": a job's records, put in place when the job ends well.
//
// The session owns one DebugCopy when its job asks for the copy; its
// writers append every record the copy takes as the job runs, and every
// writer's header step starts the copy afresh. The records gather in a
// temporary file in the copy's folder (platform/files/atomic_output.h) that takes
// the copy's name only when the job has ended well: a job that fails, is
// refused or is closed before its page end leaves the previous copy as it
// was, and never a part of one. Failures of the copy itself (no folder, a
// full disk) never affect the print data.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/files/atomic_output.h"

namespace engine {

// "prndata.dat" in the folder "Quorvex" of the common application data; the
// folder must exist.
std::string DebugCopyPath();

class DebugCopy {
 public:
  DebugCopy() = default;

  // Starts the copy afresh: whatever was gathered so far is thrown away.
  void Start();
  // Appends `head` and `payload` as one record, padded with zero bytes to
  // whole words.
  void Append(std::span<const std::uint8_t> head, std::span<const std::uint8_t> payload);
  // Throws away what was gathered: the job did not end well.
  void Drop() { out_.Abandon(); }
  // Puts the gathered copy in place of the previous one; false when the
  // copy could not be written (the previous one then stays).
  bool Finish() { return out_.Commit(); }

 private:
  platform::AtomicOutput out_;
};

}  // namespace engine
