// The installer's language, read from its command line.
#pragma once

#include <string_view>

namespace install {

// The decimal number at the start of the command line (leading blanks
// skipped, anything after the digits ignored); English (1033) when the line
// is empty or does not start with a number, or the number is 0, negative or
// beyond 65535. No other word of the command line means anything.
unsigned LanguageFromCommandLine(std::string_view commandLine);

}  // namespace install
