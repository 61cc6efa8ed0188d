// What every command-line tool of the project does the same way: help on
// standard output, usage errors named on standard error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Exit code of a usage error (px-reg keeps 64, the code it always had).
inline constexpr int kUsageError = 2;

// True when an argument before "--" is "--help" or "-h".
bool AsksForHelp(int argc, char** argv);

// Prints `help` on standard output; returns 0.
int PrintHelp(const char* help);

// Prints "<tool>: <what>" and where help is to standard error; returns `code`.
int UsageError(const char* tool, const std::string& what, int code = kUsageError);

// The text in double quotes, for messages.
std::string Quoted(std::string_view text);

// The usage error of a command line that takes one `operand` but got
// `operands`; empty when there is exactly one, not empty.
std::string OneOperandError(const char* operand, const std::vector<std::string>& operands);

}  // namespace cli
