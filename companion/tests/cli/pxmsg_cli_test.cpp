// pxmsg's command line as a user meets it: its help, and the argument it
// does not take named.
#include <gtest/gtest.h>

#include "cli_case.h"

namespace {

using px::testing::CliCase;

class PxmsgCli : public ::testing::TestWithParam<CliCase> {};

TEST_P(PxmsgCli, Runs) { px::testing::RunCliCase("pxmsg", GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, PxmsgCli,
    ::testing::Values(
        CliCase{.name = "Help", .args = {"--help"}, .exitCode = 0, .out = "Usage: pxmsg\n"},
        CliCase{.name = "NoArguments", .args = {"--root", "x"}, .exitCode = 2, .out = "",
                .err = "pxmsg: unknown argument \"--root\": pxmsg takes none"}),
    px::testing::CliCaseName);

}  // namespace
