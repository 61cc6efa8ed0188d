// The driver installer DrvInstl315 as the package's set-up starts it: its
// command line is the language of its texts and nothing else, so any other
// word ("--help" too) installs as a bare start does: the monitor, the driver
// and the file-output printer, exit code 0, nothing said. The program runs
// headless from a driver package folder on a fresh machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install_fixture.h"
#include "platform/files/files.h"
#include "platform/spooler/driver_folder.h"
#include "cli_case.h"
#include "tool_run.h"

namespace install {
namespace {

using namespace testing;

using px::testing::CliCase;

// The cases give a name and the arguments only: every one installs alike.
class DrvInstlCli : public InstallTest, public ::testing::WithParamInterface<CliCase> {};

TEST_P(DrvInstlCli, Installs) {
  px::testing::ToolRunOptions options;
  options.workingFolder = packageFolder();
  options.environment = {"PX315_SYSTEM_ROOT=" + root().string(), "PX315_UI=headless"};
  const px::testing::ToolRun run = px::testing::RunTool("DrvInstl315", GetParam().args, options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(SpoolerPicture(), kFreshlyInstalledSpooler);
  EXPECT_TRUE(platform::FileExists(platform::PrinterDriverFolder() + "\\libK315Uni.so"));
}

INSTANTIATE_TEST_SUITE_P(Table, DrvInstlCli,
                         ::testing::Values(CliCase{.name = "NoArgument"}, CliCase{.name = "English", .args = {"1033"}},
                                           CliCase{.name = "Japanese", .args = {"1041"}},
                                           CliCase{.name = "Help", .args = {"--help"}},
                                           CliCase{.name = "ShortHelp", .args = {"-h"}},
                                           CliCase{.name = "AStrayWord", .args = {"foo"}},
                                           CliCase{.name = "LanguageAndMore", .args = {"1036", "--x"}}),
                         px::testing::CliCaseName);

}  // namespace
}  // namespace install
