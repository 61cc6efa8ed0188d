// The installer's language from the start of its command line.
#include "language_argument.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "installer_strings.h"

namespace install {

unsigned LanguageFromCommandLine(std::string_view commandLine) {
  const std::string text(commandLine);  // strtol needs the terminating NUL
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || errno != 0 || value <= 0 || value > 0xFFFF) return kEnglish;
  return static_cast<unsigned>(value);
}

}  // namespace install
