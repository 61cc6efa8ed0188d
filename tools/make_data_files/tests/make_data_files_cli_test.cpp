// px-make-data-files as a user meets it: help, mistakes named, the set written
// whole into a folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "cli_case.h"
#include "data_set.h"
#include "platform/testing/platform_fixture.h"
#include "tool_run.h"

namespace {

using px::testing::CliCase;

// Runs the tool as a separate command and looks at its exit status, its messages and the files it
// leaves. A table of cases covers help and refused command lines, with TakenByAFile putting a
// plain file where one case asks for a folder. A separate test writes the set twice and compares
// the folder with DefaultDataSet.
void TakenByAFile(const std::filesystem::path& dir, const std::filesystem::path&) {
  px::testing::WriteTextFile(dir / "taken", "old");
}

class MakeDataFilesCli : public ::testing::TestWithParam<CliCase> {};

TEST_P(MakeDataFilesCli, Runs) { px::testing::RunCliCase("px-make-data-files", GetParam()); }

// Help wins even beside a folder argument. Command-line mistakes expect status 2, while a folder
// that cannot be created expects 1.
INSTANTIATE_TEST_SUITE_P(
    Table, MakeDataFilesCli,
    ::testing::Values(
        CliCase{.name = "HelpMakesNoFolder", .args = {"--help"}, .exitCode = 0, .out = "usage: px-make-data-files"},
        CliCase{.name = "HelpBesideAFolder", .args = {"out", "-h"}, .exitCode = 0, .out = "exit status:"},
        CliCase{.name = "NoFolder", .args = {}, .exitCode = 2, .out = "", .err = "no FOLDER given"},
        CliCase{.name = "EmptyFolderName", .args = {""}, .exitCode = 2, .out = "", .err = "the FOLDER name is empty"},
        CliCase{.name = "TwoFolders", .args = {"a", "b"}, .exitCode = 2, .out = "",
                .err = "one FOLDER only (got \"a\" and \"b\")"},
        CliCase{.name = "UnknownOption", .args = {"--force", "out"}, .exitCode = 2, .out = "",
                .err = "unknown option \"--force\""},
        CliCase{.name = "FolderTakenByAFile", .args = {"taken"}, .exitCode = 1, .out = "",
                .err = "cannot create the folder taken", .files = {"taken"}, .contents = {{"taken", "old"}},
                .setup = TakenByAFile}),
    px::testing::CliCaseName);

// Binary mode keeps line-end translation from changing the bytes. A file that cannot be opened
// reads as empty.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MakeDataFilesCli, WritesTheWholeSetAndNothingElse) {
  const platform::testing::TempDir dir("px315-cli");
  const std::filesystem::path out = dir.path() / "set";
  for (int run = 0; run < 2; ++run) {  // the second run replaces the first run's files
    const px::testing::ToolRun r = px::testing::RunTool("px-make-data-files", {out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Success is silent on both streams.
    EXPECT_EQ(r.out + r.err, "");
  }
  const std::vector<datafiles::DataFile> set = datafiles::DefaultDataSet();
  // The entry count rules out extra files, and the loop below checks each expected one by name and
  // content, so both are needed to show that nothing else was written.
  EXPECT_EQ(static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(out), {})), set.size());
  for (const datafiles::DataFile& file : set) EXPECT_EQ(Bytes(out / file.name), file.bytes) << file.name;
}

}  // namespace
