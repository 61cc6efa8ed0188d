// How a program of the system answers on its console when started by hand:
// help on standard output, a wrong command line named on standard error
// with the usage exit code. The programs' own command lines (a language
// identifier, an uninstall switch, none) are read by the programs; this is
// only what they say about them. The command-line tools build their option
// parser on it (tools/command_line).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Exit code of a wrong command line.
inline constexpr int kUsageError = 2;

// True when an argument before "--" is "--help" or "-h".
bool AsksForHelp(int argc, char** argv);

// Prints `help` on standard output; returns 0.
int PrintHelp(const char* help);

// Prints "<program>: <what>" and where help is on standard error; returns `code`.
int UsageError(const char* program, const std::string& what, int code = kUsageError);

// The text in double quotes, for messages.
std::string Quoted(std::string_view text);

}  // namespace platform
