// px-viewer as a user meets it: help, mistakes named, and no silent end
// where no window can be shown.
#include <gtest/gtest.h>

#include "cli_case.h"

namespace {

using px::testing::CliCase;

class PxViewerCli : public ::testing::TestWithParam<CliCase> {};

TEST_P(PxViewerCli, Runs) { px::testing::RunCliCase("px-viewer", GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, PxViewerCli,
    ::testing::Values(
        CliCase{.name = "ShortHelp", .args = {"-h"}, .exitCode = 0, .out = "Usage: px-viewer [FILE]\n"},
        CliCase{.name = "UnknownOption", .args = {"-w", "job.vlp"}, .exitCode = 2, .out = "",
                .err = "px-viewer: unknown option \"-w\"\nTry 'px-viewer --help'.\n"},
        CliCase{.name = "NoDisplay", .args = {"job.vlp"}, .exitCode = 1, .out = "",
                .err = "px-viewer: no window can be shown: there is no display (neither DISPLAY nor WAYLAND_DISPLAY "
                       "is set); run px-viewer in a desktop session, or on a virtual display with xvfb-run -a "
                       "px-viewer ...\n",
                .environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "PX315_UI="}},
        CliCase{.name = "HeadlessAskedFor", .args = {"job.vlp"}, .exitCode = 0, .out = "",
                .err = nullptr, .environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "PX315_UI=headless"}}),
    px::testing::CliCaseName);

}  // namespace
