// The system's message texts: a few codes as the system words them, and the
// text for a code it has no message for.
#include "platform/base/system_messages.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

// Compares whole strings from SystemMessageText, first for a table of codes that have a message of
// their own, then for codes whose fallback text is built from the code itself.
TEST(SystemMessagesTest, CodesReadAsTheSystemWordsThem) {
  const struct {
    std::uint32_t code;
    const char* text;
  } cases[] = {
      {0, "The operation completed successfully."},
      {2, "The system cannot find the file specified."},
      {3, "The system cannot find the path specified."},
      {5, "Access is denied."},
      {8, "Not enough memory resources are available to process this command."},
      {87, "The parameter is incorrect."},
      {112, "There is not enough space on the disk."},
      {122, "The data area passed to a system call is too small."},
      {183, "Cannot create a file when that file already exists."},
      {1796, "The specified port is unknown."},
      {1797, "The printer driver is unknown."},
      {1801, "The printer name is invalid."},
      {1802, "The printer already exists."},
      {1816, "Not enough quota is available to process this command."},
      {3000, "The specified print monitor is unknown."},
      {3008, "The specified print monitor is currently in use."},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so the code is printed to tell which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(SystemMessageText(c.code), c.text) << c.code;
}

TEST(SystemMessagesTest, ACodeWithoutAMessageIsNamedInHexadecimal) {
  EXPECT_EQ(SystemMessageText(1), "Unknown error 0x1");
  // 4000 is 15 * 256 + 10 * 16, hence FA0: capital digits and no leading zeros.
  EXPECT_EQ(SystemMessageText(4000), "Unknown error 0xFA0");
  // The top bit is set here; the code stays unsigned and shows as eight digits.
  EXPECT_EQ(SystemMessageText(0xFFFFFFFFu), "Unknown error 0xFFFFFFFF");
}

}  // namespace
}  // namespace platform
