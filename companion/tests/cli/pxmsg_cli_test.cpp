// pxmsg's command line as a user meets it: it reads no argument, so any
// word, "--help" included, starts the companion as a bare start does. Each
// case starts the program, waits (bounded) until it serves the channel,
// signals its terminal event and sees it end with 0, having said nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "driver_common/companion_request.h"
#include "platform/objects/named_objects.h"
#include "platform/testing/platform_fixture.h"
#include "cli_case.h"
#include "tool_run.h"

namespace {

using namespace std::chrono_literals;

using px::testing::CliCase;

// The cases give a name and the arguments only: what pxmsg must do is the
// same for all.
class PxmsgCli : public platform::testing::PlatformTest, public ::testing::WithParamInterface<CliCase> {
 protected:
  static bool ServesTheChannel() {
    return platform::OpenNamedMutex(driver::kCompanionResidentMutexName).object.valid() &&
           platform::OpenNamedEvent(driver::kCompanionAnswerEventName).object.valid();
  }
};

TEST_P(PxmsgCli, RunsItsLoopUntilTheTerminalEvent) {
  px::testing::ToolRunOptions options;
  options.environment = {"PX315_SYSTEM_ROOT=" + root().string(), "PX315_UI=headless"};
  options.timeoutMs = 20000;
  auto run = std::async(std::launch::async, [&] { return px::testing::RunTool("pxmsg", GetParam().args, options); });

  bool serving = false;
  for (int tick = 0; tick < 1000 && !serving; ++tick) {
    if (run.wait_for(10ms) == std::future_status::ready) break;  // it ended by itself
    serving = ServesTheChannel();
  }
  if (serving) {
    auto terminal = platform::CreateNamedEvent(driver::kCompanionTerminalEventName, platform::EventReset::Manual, false);
    ASSERT_TRUE(terminal.object.valid());
    platform::SetNamedEvent(terminal.object);
  }
  const px::testing::ToolRun result = run.get();  // bounded by the run's time-out
  EXPECT_TRUE(serving) << "pxmsg did not run its loop; it ended with " << result.exitCode << ":\n" << result.err;
  EXPECT_FALSE(result.timedOut) << "pxmsg did not end on its terminal event";
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(ServesTheChannel()) << "the companion's objects are closed when it ends";
}

INSTANTIATE_TEST_SUITE_P(Table, PxmsgCli,
                         ::testing::Values(CliCase{.name = "NoArgument"}, CliCase{.name = "AStrayWord", .args = {"foo"}},
                                           CliCase{.name = "Help", .args = {"--help"}},
                                           CliCase{.name = "ShortHelp", .args = {"-h"}},
                                           CliCase{.name = "AnOptionWithAValue", .args = {"--root", "x"}},
                                           CliCase{.name = "EmptyWord", .args = {""}}),
                         px::testing::CliCaseName);

}  // namespace
