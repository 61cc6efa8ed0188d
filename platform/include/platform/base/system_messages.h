// The system's own message texts for its error codes (last_error.h), as the
// system's message lookup gives them in the neutral language: what a
// program shows a user when a system call fails.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The system's English message for `code`, a sentence ending with a period
// (without the line break the system's lookup puts after it, so that it
// reads right in a message box); "Unknown error 0x%X" (the code in
// hexadecimal) for a code the system has no message for.
std::string SystemMessageText(std::uint32_t code);

}  // namespace platform
