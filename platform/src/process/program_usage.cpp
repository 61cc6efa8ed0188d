// Help and usage errors of a program started by hand.
#include "platform/process/program_usage.h"

#include <cstdio>

namespace platform {

// Finds a help request among the arguments and writes help to stdout or usage errors to stderr,
// returning the exit code to use. The scan stops at "--", so a later "-h" is an ordinary argument.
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

int UsageError(const char* program, const std::string& what, int code) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, what.c_str(), program);
  return code;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace platform
