// px-make-halftone-tables as a user meets it: help, mistakes named, the two
// tables written and checked.
#include <gtest/gtest.h>

#include "cli_case.h"

namespace {

using px::testing::CliCase;

// Runs the generator on a folder and checks its status and messages, both when it writes and when
// it only compares. kTables holds the two file names a writing run must leave, and OneStaleTable
// prepares a folder where one of them is out of date and the other is absent.
const std::vector<std::string> kTables = {"dither_screens_fine.inc", "threshold_tables.cpp"};

void OneStaleTable(const std::filesystem::path& dir, const std::filesystem::path&) {
  px::testing::WriteTextFile(dir / "threshold_tables.cpp", "stale");
}

class MakeHalftoneTablesCli : public ::testing::TestWithParam<CliCase> {};

TEST_P(MakeHalftoneTablesCli, Runs) { px::testing::RunCliCase("px-make-halftone-tables", GetParam()); }

// Folder "." gives paths such as "./threshold_tables.cpp", because the tool joins folder and name
// with a slash. A check goes on after a problem, so the same prepared folder yields both the
// "cannot read" and the "is not what the generator makes" message, and two cases look for one
// each. The stale file stays listed after a check, which writes nothing. A missing folder is an
// error here, not created.
INSTANTIATE_TEST_SUITE_P(
    Table, MakeHalftoneTablesCli,
    ::testing::Values(
        CliCase{.name = "HelpWritesNothing", .args = {"--help"}, .exitCode = 0, .out = "usage: px-make-halftone-tables"},
        CliCase{.name = "HelpBesideAFolder", .args = {"--check", ".", "--help"}, .exitCode = 0, .out = "--check"},
        CliCase{.name = "NoFolder", .args = {"--check"}, .exitCode = 2, .out = "", .err = "no FOLDER given"},
        CliCase{.name = "UnknownOption", .args = {"--verify", "."}, .exitCode = 2, .out = "",
                .err = "unknown option \"--verify\""},
        CliCase{.name = "MissingFolder", .args = {"src"}, .exitCode = 1, .out = "", .err = "no folder src"},
        CliCase{.name = "WritesBothTables", .args = {"."}, .exitCode = 0, .out = "", .files = kTables},
        CliCase{.name = "CheckFindsAStaleAndAMissingTable", .args = {"--check", "."}, .exitCode = 1, .out = "",
                .err = "cannot read ./dither_screens_fine.inc", .files = {"threshold_tables.cpp"},
                .contents = {{"threshold_tables.cpp", "stale"}}, .setup = OneStaleTable},
        CliCase{.name = "CheckNamesTheStaleTable", .args = {"--check", "."}, .exitCode = 1, .out = "",
                .err = "./threshold_tables.cpp is not what the generator makes", .files = {"threshold_tables.cpp"},
                .setup = OneStaleTable},
        CliCase{.name = "WriteReplacesAStaleTable", .args = {"."}, .exitCode = 0, .out = "", .files = kTables,
                .setup = OneStaleTable}),
    px::testing::CliCaseName);

}  // namespace
