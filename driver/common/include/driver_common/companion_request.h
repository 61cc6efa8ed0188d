// The companion channel: the request record the rendering plug-in writes
// and the job companion reads, and the named objects that guard it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace driver {

// The request file in the Windows folder, overwritten whole by each request.
inline constexpr const char* kCompanionRequestFile = "pxdata.pxd";

// Named objects of the channel (global namespace).
inline constexpr const char* kCompanionMutexName = "Global\\PX-208_Communication_Mutex";  // guards the file
inline constexpr const char* kCompanionMessageEventName = "Global\\PX-208_MessageEvent";  // a request is written
inline constexpr const char* kCompanionAnswerEventName = "Global\\PX-208_RetMessageEvent";  // it was handled
inline constexpr const char* kCompanionResidentMutexName = "Global\\PX-208_ZyoTyu_Mutex";  // the companion runs
// Ends the companion's loop; signalled from outside the system only.
inline constexpr const char* kCompanionTerminalEventName = "Global\\PX-208_TerminalEvent";
// Held by a writer for its whole exchange, so that two jobs reporting at
// once neither overwrite each other's request nor take each other's answer.
inline constexpr const char* kCompanionWriterMutexName = "Global\\PX-208_Writer_Mutex";

// The folder a sender hands print files over in. The companion deletes a
// handed-over file only when it lies directly in this folder.
inline constexpr const char* kHandOverFolder = "C:\\ProgramData\\Quorvex\\HandOver";

enum class CompanionRequestKind : std::int32_t {
  Message = 1,     // text: one message to show
  PrintFile = 2,   // text: seven NUL-separated texts of a print-file hand-over
  PrintFileAlt = 3,
};

inline constexpr std::size_t kCompanionTextBytes = 2020;

// The request file's record, little-endian.
struct CompanionRequest {
  std::int32_t kind;
  char text[kCompanionTextBytes];  // ANSI text, NUL-terminated, zeros behind
};
static_assert(sizeof(CompanionRequest) == 2024);
static_assert(offsetof(CompanionRequest, text) == 4);

}  // namespace driver
