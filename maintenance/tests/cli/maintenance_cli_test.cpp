// PX-315Maintenance's command line as a user meets it: "-demo" anywhere
// switches demo mode on, and any other word is ignored, "--help" included:
// the wizard runs all the same. It runs without windows and closes at once;
// exit code 0 is given only once the wizard has closed.
#include <gtest/gtest.h>

#include "cli_case.h"

namespace {

using px::testing::CliCase;

class MaintenanceCli : public ::testing::TestWithParam<CliCase> {};

TEST_P(MaintenanceCli, RunsTheWizard) { px::testing::RunCliCase("PX-315Maintenance", GetParam()); }

const std::vector<std::string> kHeadless = {"PX315_UI=headless"};

CliCase WizardRuns(const char* name, std::vector<std::string> args) {
  return CliCase{.name = name, .args = std::move(args), .exitCode = 0, .out = "", .err = "", .environment = kHeadless};
}

INSTANTIATE_TEST_SUITE_P(Table, MaintenanceCli,
                         ::testing::Values(WizardRuns("NoWord", {}),
                                           WizardRuns("Demo", {"-demo"}),
                                           WizardRuns("DemoWithTwoDashes", {"--demo"}),
                                           WizardRuns("DemoInUpperCase", {"-DEMO"}),
                                           WizardRuns("DemoInsideAWord", {"x-demox"}),
                                           WizardRuns("WordWithoutTheDash", {"demo"}),
                                           WizardRuns("AStrayWord", {"foo"}),
                                           WizardRuns("AnUnknownOption", {"--x"}),
                                           WizardRuns("Help", {"--help"}),
                                           WizardRuns("ShortHelp", {"-h"}),
                                           WizardRuns("StrayWordAfterDemo", {"--demo", "--wizzard"}),
                                           WizardRuns("EmptyWord", {""})),
                         px::testing::CliCaseName);

}  // namespace
