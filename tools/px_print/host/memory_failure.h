// Recognising that memory ran out, for messages that say so.
#pragma once

#include <cstdint>
#include <string_view>

namespace pxprint {

// The words every px-print message about exhausted memory starts with.
inline constexpr std::string_view kMemoryRanOut = "memory ran out";

// Whether a message of a library px-print uses (libvips, GLib, the dynamic
// loader) says that memory or address space ran out: "out of memory",
// "Cannot allocate memory", a thread that could not be created, a library
// segment that could not be mapped.
bool SaysMemoryRanOut(std::string_view libraryMessage);

// Whether a code the driver reported (its own or one of its engine's) means
// that the driver or its engine had no memory.
bool IsNoMemoryCode(std::int32_t code);

}  // namespace pxprint
