// Help and usage errors of the command-line tools.
#include "command_line.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace cli {

// Prints help and usage errors, words the messages for a bad operand, and compares or classifies
// files by path. The file checks throw no filesystem errors; they turn them into ordinary answers.
int PrintHelp(const char* help) {
  std::fputs(help, stdout);
  return 0;
}

int UsageError(const char* tool, const std::string& what, int code) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", tool, what.c_str(), tool);
  return code;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string OneOperandError(const char* operand, const std::vector<std::string>& operands) {
  if (operands.empty()) return std::string("no ") + operand + " given";
  // Names only the first two operands, however many there are.
  if (operands.size() > 1)
    return std::string("one ") + operand + " only (got " + Quoted(operands[0]) + " and " + Quoted(operands[1]) + ")";
  if (operands[0].empty()) return std::string("the ") + operand + " name is empty";
  return {};
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Comparing the normalised paths also works for files that do not exist yet.
  if (std::filesystem::absolute(a, ec).lexically_normal() == std::filesystem::absolute(b, ec).lexically_normal())
    return true;
  // Finds links to one file under different names; it gives false if the files cannot be examined.
  return std::filesystem::equivalent(a, b, ec);
}

std::optional<std::string> NotARegularFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::directory) return "it is a folder";
  // An unreadable status counts as no objection, leaving the failure to whoever opens the file.
  if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::regular ||
      status.type() == std::filesystem::file_type::none)
    return std::nullopt;
  return "not a regular file (a device, a pipe or a socket)";
}

}  // namespace cli
