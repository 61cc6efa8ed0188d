// The process's command line: read from the system, or as a test sets it.
#include <gtest/gtest.h>

#include "platform/process/process_arguments.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

// Checks the list of arguments the platform reports for the running process, from the system and
// after a test puts its own in place, and the one-string command line made from that list.
class ProcessArgumentsTest : public testing::PlatformTest {};

TEST_F(ProcessArgumentsTest, TheProgramComesFirst) {
  const std::vector<std::string> arguments = ProcessArguments();
  ASSERT_FALSE(arguments.empty());
  EXPECT_NE(arguments[0].find("platform_tests"), std::string::npos) << arguments[0];
}

TEST_F(ProcessArgumentsTest, SetArgumentsHoldUntilCleared) {
  SetProcessArguments({"PXQuick.exe", "C:\\Jobs\\shirt one.vlp"});
  EXPECT_EQ(ProcessArguments(), (std::vector<std::string>{"PXQuick.exe", "C:\\Jobs\\shirt one.vlp"}));
  // An empty list is an override as well: it reads back as one empty string, so index 0 exists.
  SetProcessArguments({});
  EXPECT_EQ(ProcessArguments(), std::vector<std::string>{""});
  ClearProcessArguments();
  EXPECT_NE(ProcessArguments()[0].find("platform_tests"), std::string::npos);
}

TEST_F(ProcessArgumentsTest, TheCommandLineIsTheArgumentsAfterTheProgram) {
  struct Case {
    std::vector<std::string> arguments;
    std::string commandLine;
  };
  // Words are joined with single blanks and no quotes; an empty last argument therefore leaves a
  // trailing blank.
  const Case cases[] = {
      {{"pxfv", "-315uninst", "now"}, "-315uninst now"},
      {{"DrvInstl315.exe", "1041"}, "1041"},
      {{"pxfv"}, ""},
      {{}, ""},
      {{"PXQuick.exe", "C:\\Jobs\\shirt one.vlp", ""}, "C:\\Jobs\\shirt one.vlp "},
  };
  for (const Case& c : cases) {
    SetProcessArguments(c.arguments);
    EXPECT_EQ(ProgramCommandLine(), c.commandLine);
  }
}

}  // namespace
}  // namespace platform
