// px-vlp-check as a user meets it: help, mistakes named, files it cannot
// read told apart, and stored dot totals held against the rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_case.h"
#include "tool_run.h"
#include "vlp_test_support.h"

namespace {

using px::testing::CliCase;
using viewer::testing::Bytes;
using viewer::testing::VlpBuilder;

// A job whose white layer carries 9 dots and whose colour layer carries 14;
// `colorStored` is the colour total it stores (14 when sound).
// `comment` is stored as the job stores its texts, in the machine's code page.
Bytes Job(std::uint32_t colorStored, bool highlight, std::string_view comment = {}) {
  // Builds the whole job in file order: header, optional comment, white layer, optional highlight
  // layer, colour rows, then the stored totals. The rows do not depend on `colorStored`, so a test
  // can make the stored total and the rows disagree through that one argument.
  VlpBuilder b;
  b.EngineLikeHeader('H');
  if (!comment.empty()) b.Text(6, comment);
  // 0xFF has eight bits set and 0x01 has one, which makes the 9 dots of the white layer.
  b.WhiteStart().Compress(0).LineFeed(378).Row(60, Bytes{0xFF, 0x01}, false);
  if (highlight) b.HighlightStart().Compress(0).LineFeed(378).Row(60, Bytes{0x0F}, false).WhiteEnd();
  // The highlight row's 0x0F adds 4 dots, so the count to store becomes 9 + 4 = 13. A change to
  // either row must be carried over here, or the sound jobs stop agreeing with their totals.
  const std::uint32_t white = highlight ? 13 : 9;
  b.ColorStart().Compress(0).LineFeed(378);
  // The set bits make 2, 3, 4 and 5 dots, 14 together, whatever total is stored below.
  b.Row(14, Bytes{0x03}, false).Row(15, Bytes{0x07}, false).Row(16, Bytes{0x0F}, false).Row(17, Bytes{0x1F}, false);
  // Only the first colour count varies: 14 stores 2, 3, 4, 5 as the rows have them, while 15
  // stores 3, 3, 4, 5, one dot too many. `colorStored` must be at least 12, since the unsigned
  // subtraction would wrap below that. The white count goes in four times, so 9 dots are stored as
  // a total of 36.
  b.DotCounts(61, white, white, white, white).DotCounts(19, colorStored - 12, 3, 4, 5).End();
  return b.bytes();
}

// Binary mode keeps line-feed bytes from being translated on platforms that do so. The stream is a
// temporary that dies at the end of the statement, so the file is flushed and closed before Write
// returns.
void Write(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The setup functions share one signature so that a CliCase can hold whichever it needs. The job
// goes into the first folder; only the Japanese case uses the second.
void SoundJob(const std::filesystem::path& dir, const std::filesystem::path&) { Write(dir / "job.vlp", Job(14, false)); }
void HighlightJob(const std::filesystem::path& dir, const std::filesystem::path&) {
  Write(dir / "job.vlp", Job(14, true));
}
// The job still parses, since only its stored total is off by one. That is why the same file ends
// with status 0 in a plain run and with 4 under --strict.
void WrongTotalJob(const std::filesystem::path& dir, const std::filesystem::path&) {
  Write(dir / "job.vlp", Job(15, false));
}
void Folder(const std::filesystem::path& dir, const std::filesystem::path&) { std::filesystem::create_directory(dir / "jobs"); }
void EmptyFile(const std::filesystem::path& dir, const std::filesystem::path&) { Write(dir / "job.vlp", {}); }
// The letter A is byte 0x41, which the parser refuses as a command and names in hex, hence
// "illegal command 41" in the expected detail.
void NotPrintData(const std::filesystem::path& dir, const std::filesystem::path&) {
  px::testing::WriteTextFile(dir / "job.vlp", "A");
}

// A job whose comment is "Café" in the Western code page.
void WesternCommentJob(const std::filesystem::path& dir, const std::filesystem::path&) {
  // 0xE9 is the accented letter in the Western page. The escape has to end the literal, because a
  // hex escape swallows each hex digit that follows it.
  Write(dir / "job.vlp", Job(14, false, "Caf\xE9"));
}
// A Japanese machine, and a job whose comment is "日本" in its code page.
void JapaneseCommentJob(const std::filesystem::path& dir, const std::filesystem::path& root) {
  // Sets the ANSI code page in the registry under `root`, which JobText's conversion depends on.
  // If px-reg fails, ASSERT_EQ returns from this function at once and no job is written; the macro
  // needs a function that returns void.
  ASSERT_EQ(px::testing::RunTool("px-reg", {"--root", root.string(), "set", "HKLM",
                                            "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", "text", "932"})
                .exitCode,
            0);
  // Code page 932 takes two bytes for each of these characters: 93 FA and 96 7B. The last byte is
  // also the ASCII brace, so a conversion that went byte by byte would give a different text.
  Write(dir / "job.vlp", Job(14, false, "\x93\xFA\x96\x7B"));
}
// The same bytes SoundJob writes, given as the contents of job.vlp in the case where the preview
// is aimed at the job itself. Building the string from iterators keeps zero bytes, where a C
// string would end.
std::string SoundJobBytes() {
  const Bytes bytes = Job(14, false);
  return std::string(bytes.begin(), bytes.end());
}

class VlpCheckCli : public ::testing::TestWithParam<CliCase> {};

// Runs once for each row of the table below; the row carries the arguments, the setup and the
// expected results.
TEST_P(VlpCheckCli, Runs) { px::testing::RunCliCase("px-vlp-check", GetParam()); }

// Serves as the argument list in some cases and as the file list in others, since both hold just
// the job's name.
const std::vector<std::string> kJob = {"job.vlp"};

// The statuses follow the order of the checks in main: a wrong command line gives 2 before a file
// is loaded, a file that does not load gives 1, an unwritten preview gives 3, and disagreeing
// totals give 4 only under --strict. The non-empty texts are excerpts of the output; ending one
// with its newline pins the whole value, so "row_white_dots: 9" cannot match 90. Designated
// initializers must keep the order in which CliCase declares its fields.
INSTANTIATE_TEST_SUITE_P(
    Table, VlpCheckCli,
    ::testing::Values(
        CliCase{.name = "Help", .args = {"--help"}, .exitCode = 0, .out = "  4  with --strict: the stored dot totals"},
        CliCase{.name = "HelpBesideAFile", .args = {"job.vlp", "-h"}, .exitCode = 0, .out = "exit status:"},
        CliCase{.name = "NoFile", .args = {}, .exitCode = 2, .out = "", .err = "px-vlp-check: no FILE given"},
        CliCase{.name = "EmptyFileName", .args = {""}, .exitCode = 2, .out = "", .err = "the FILE name is empty"},
        CliCase{.name = "TwoFiles", .args = {"a.vlp", "b.vlp"}, .exitCode = 2, .out = "",
                .err = "one FILE only (got \"a.vlp\" and \"b.vlp\")"},
        CliCase{.name = "UnknownOption", .args = {"--preveiw", "job.vlp"}, .exitCode = 2, .out = "",
                .err = "unknown option \"--preveiw\""},
        CliCase{.name = "PlaneOutOfRange", .args = {"--plane", "9", "job.vlp"}, .exitCode = 2, .out = "",
                .err = "--plane takes 0..3, not \"9\""},
        CliCase{.name = "PlaneWithoutNumber", .args = {"job.vlp", "--plane"}, .exitCode = 2, .out = "",
                .err = "--plane needs a bit-plane number 0..3"},
        CliCase{.name = "MissingFile", .args = {"job.vlp"}, .exitCode = 1,
                .out = "result: -20\nmessage_id: 528\nmessage: cannot open the file\ndetail: no such file\n",
                .err = "px-vlp-check: job.vlp: cannot open the file (no such file)"},
        CliCase{.name = "FolderCannotBeOpened", .args = {"jobs"}, .exitCode = 1,
                .out = "message: cannot open the file\ndetail: it is a folder\n", .err = "it is a folder",
                .files = {"jobs/"}, .setup = Folder},
        CliCase{.name = "EndlessDeviceRefused", .args = {"/dev/zero"}, .exitCode = 1,
                .out = "message: cannot open the file\ndetail: not a regular file (a device, a pipe or a socket)\n",
                .err = "not a regular file"},
        CliCase{.name = "EmptyFile", .args = {"job.vlp"}, .exitCode = 1, .out = "message: the file is empty\n",
                .err = "the file is empty", .files = kJob, .setup = EmptyFile},
        CliCase{.name = "NotPrintData", .args = {"job.vlp"}, .exitCode = 1,
                .out = "result: -21\nmessage_id: 532\nmessage: not valid print data\ndetail: illegal command 41\n",
                .err = "not valid print data (illegal command 41)", .files = kJob, .setup = NotPrintData},
        CliCase{.name = "SoundJob", .args = {"--strict", "job.vlp"}, .exitCode = 0,
                .out = "color_dot_total: 14\nwhite_dot_total: 36\nrow_color_dots: 14\nrow_white_dots: 9\n"
                       "dot_totals: agree\n",
                .files = kJob, .setup = SoundJob},
        CliCase{.name = "HighlightJobCountsBothWhiteLayers", .args = {"--highlight", "--strict", "job.vlp"},
                .exitCode = 0, .out = "row_white_dots: 13\ndot_totals: agree\n", .files = kJob,
                .setup = HighlightJob},
        CliCase{.name = "HighlightAskedOfAJobWithout", .args = {"--highlight", "--strict", "job.vlp"},
                .exitCode = 0, .out = "row_white_dots: 9\ndot_totals: agree\n", .files = kJob, .setup = SoundJob},
        CliCase{.name = "PreviewWritten", .args = {"--preview", "job.png", "job.vlp"}, .exitCode = 0,
                .out = "dot_totals: agree\n", .files = {"job.png", "job.vlp"}, .setup = SoundJob},
        CliCase{.name = "PreviewIntoAMissingFolderLeavesNothing", .args = {"--preview", "no/job.png", "job.vlp"},
                .exitCode = 3, .out = "result: 0\n", .err = "no preview written", .files = kJob, .setup = SoundJob},
        CliCase{.name = "PreviewOverTheFileRefused", .args = {"--preview", "./job.vlp", "job.vlp"}, .exitCode = 2,
                .out = "", .err = "px-vlp-check: --preview ./job.vlp: that is FILE itself; the preview would replace",
                .files = kJob, .contents = {{"job.vlp", SoundJobBytes()}}, .setup = SoundJob},
        CliCase{.name = "WesternTextsInUtf8", .args = kJob, .exitCode = 0, .out = "job_comment: Caf\u00E9\n",
                .files = kJob, .setup = WesternCommentJob},
        CliCase{.name = "JapaneseTextsInUtf8", .args = kJob, .exitCode = 0,
                .out = "job_comment: \u65E5\u672C\n", .files = kJob, .setup = JapaneseCommentJob},
        CliCase{.name = "GarmentWithoutPreview", .args = {"--garment", "0,0,0", "job.vlp"}, .exitCode = 2, .out = "",
                .err = "--garment needs --preview"},
        CliCase{.name = "WrongTotalReported", .args = {"job.vlp"}, .exitCode = 0,
                .out = "dot_totals: disagree: colour total 15, its rows call for 14\n",
                .err = "px-vlp-check: job.vlp: the stored dot totals disagree with the dots of the rows",
                .files = kJob, .setup = WrongTotalJob},
        CliCase{.name = "WrongTotalFailsWhenStrict", .args = {"job.vlp", "--strict"}, .exitCode = 4,
                .out = "dot_totals: disagree", .err = "disagree", .files = kJob, .setup = WrongTotalJob}),
    px::testing::CliCaseName);

}  // namespace
