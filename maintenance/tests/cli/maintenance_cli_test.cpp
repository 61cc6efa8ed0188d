// PX-315Maintenance's command line as a user meets it: demo mode from any
// word that holds "-demo", and a word that does not named as unknown. The
// wizard runs without windows and closes at once.
#include <gtest/gtest.h>

#include "cli_case.h"

namespace {

using px::testing::CliCase;

class MaintenanceCli : public ::testing::TestWithParam<CliCase> {};

TEST_P(MaintenanceCli, Runs) { px::testing::RunCliCase("PX-315Maintenance", GetParam()); }

const std::vector<std::string> kHeadless = {"PX315_UI=headless"};

INSTANTIATE_TEST_SUITE_P(
    Table, MaintenanceCli,
    ::testing::Values(
        CliCase{.name = "Demo", .args = {"-demo"}, .exitCode = 0, .out = "", .environment = kHeadless},
        CliCase{.name = "DemoWithTwoDashes", .args = {"--demo"}, .exitCode = 0, .out = "", .environment = kHeadless},
        CliCase{.name = "DemoInUpperCase", .args = {"-DEMO"}, .exitCode = 0, .out = "", .environment = kHeadless},
        CliCase{.name = "DemoInsideAWord", .args = {"x-demox"}, .exitCode = 0, .out = "", .environment = kHeadless},
        CliCase{.name = "WordWithoutTheDash", .args = {"demo"}, .exitCode = 2, .out = "",
                .err = "PX-315Maintenance: unknown option 'demo' (see --help)\n", .environment = kHeadless},
        CliCase{.name = "UnknownAfterDemo", .args = {"--demo", "--wizzard"}, .exitCode = 2, .out = "",
                .err = "PX-315Maintenance: unknown option '--wizzard' (see --help)\n", .environment = kHeadless}),
    px::testing::CliCaseName);

}  // namespace
