// What every command-line tool of the project does the same way: help on
// standard output, usage errors named on standard error, one-operand lines,
// and the checks of files a tool reads or writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Exit code of a wrong command line (px-reg keeps 64, the code it always had).
inline constexpr int kUsageError = 2;

// Prints `help` on standard output; returns 0.
int PrintHelp(const char* help);

// Prints "<tool>: <what>" and where help is on standard error; returns `code`.
int UsageError(const char* tool, const std::string& what, int code = kUsageError);

// The text in double quotes, for messages.
std::string Quoted(std::string_view text);

// The usage error of a command line that takes one `operand` but got
// `operands`; empty when there is exactly one, not empty.
std::string OneOperandError(const char* operand, const std::vector<std::string>& operands);

// Whether the two paths name one file (an output that would replace an
// input): the same path, or two names of one existing file.
bool SameFile(const std::string& a, const std::string& b);

// Why the file at the host path `path` cannot be read from its start to its
// end: "it is a folder" or "not a regular file (a device, a pipe or a
// socket)", which may never end or never open; nothing for a regular file
// or a path where nothing is.
std::optional<std::string> NotARegularFile(const std::string& path);

}  // namespace cli
