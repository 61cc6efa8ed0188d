// Recognising that memory ran out, for messages that say so.
#include "host/memory_failure.h"

#include <array>

#include "engine_codes/entry_codes.h"
#include "k315uni_codes.h"

namespace pxprint {
namespace {

constexpr std::array<std::string_view, 5> kNoMemoryMessages = {
    "out of memory",                       // libvips's tracked allocations
    "Cannot allocate memory",              // strerror(ENOMEM), through GLib and the loader
    "Error creating thread",               // GLib: no address space for a thread's stack
    "Resource temporarily unavailable",    // strerror(EAGAIN) of a thread that was not made
    "failed to map segment",               // the dynamic loader: no address space for a library
};

// Every code table names its no-memory codes so ("SessionNoMemory",
// "JobNoMemoryForOutput").
constexpr std::string_view kNoMemoryWords = "NoMemory";

}  // namespace

bool SaysMemoryRanOut(std::string_view libraryMessage) {
  for (std::string_view words : kNoMemoryMessages)
    if (libraryMessage.find(words) != std::string_view::npos) return true;
  return false;
}

bool IsNoMemoryCode(std::int32_t code) {
  if (const render::JobCodeInfo* own = render::FindJobCode(code))
    return std::string_view(own->name).find(kNoMemoryWords) != std::string_view::npos;
  for (const engine::CodeText* row : engine::ExplainEntryCode(engine::EntryFamily::kSession, code))
    if (row->name.find(kNoMemoryWords) != std::string_view::npos) return true;
  return false;
}

}  // namespace pxprint
