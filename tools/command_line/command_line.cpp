// Help and usage errors of the command-line tools.
#include "command_line.h"

#include <cstdio>

namespace cli {

bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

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
  if (operands.size() > 1)
    return std::string("one ") + operand + " only (got " + Quoted(operands[0]) + " and " + Quoted(operands[1]) + ")";
  if (operands[0].empty()) return std::string("the ") + operand + " name is empty";
  return {};
}

}  // namespace cli
