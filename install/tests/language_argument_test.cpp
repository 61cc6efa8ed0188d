// The installer's language from its command line: the decimal number at its
// start; English for anything else.
#include "language_argument.h"

#include <gtest/gtest.h>

namespace install {
namespace {

TEST(LanguageArgument, TheNumberAtTheStartElseEnglish) {
  const struct {
    const char* commandLine;
    unsigned language;
  } cases[] = {
      {"1041", 1041},        {"1031", 1031},     {"1041 --x", 1041}, {"1036abc", 1036}, {"  1040", 1040},
      {"3082", 3082},        {"", 1033},         {"0", 1033},        {"--help", 1033},  {"-h", 1033},
      {"foo 1041", 1033},    {"-1041", 1033},    {"65536", 1033},    {"65535", 65535},
      {"99999999999999999999", 1033},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageFromCommandLine(c.commandLine), c.language) << c.commandLine;
}

}  // namespace
}  // namespace install
