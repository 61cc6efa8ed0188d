// px-reg as a user meets it: help, mistakes named, values set, read and listed.
#include <gtest/gtest.h>

#include "cli_case.h"
#include "tool_run.h"

namespace {

using px::testing::CliCase;

// Checks px-reg from the outside, by running it with the arguments of a table row and comparing
// exit code and output, and for some rows the files left behind. Rows that need a prepared machine
// name a setup function, which mostly prepares it by running px-reg itself, so those rows also
// depend on set or language working. The key below is shared by the setup that writes the values
// and the rows that read them, so both must keep using it.
const std::string kKey = "SOFTWARE\\Quorvex\\PX-315 Tools";

// A root holding a dword, and a value whose name spans two lines.
void TwoValues(const std::filesystem::path&, const std::filesystem::path& root) {
  // The setup runs name this root explicitly instead of leaning on the environment's default.
  const std::string r = root.string();
  // The value is 1031 because GetIgnoresCase expects it back in both forms, as 1031 and as
  // 0x00000407. ASSERT_EQ needs a function returning void, and on failure it leaves only this
  // function.
  ASSERT_EQ(px::testing::RunTool("px-reg", {"--root", r, "set", "HKLM", kKey, "SetupLangID", "dword", "1031"}).exitCode, 0);
  // Name and text each hold something a listing must escape: a real line break in the name, double
  // quotes in the text. ListQuotesNamesAndTexts expects the name as "two\nlines" with the break
  // written as an escape, all on one line.
  ASSERT_EQ(px::testing::RunTool("px-reg", {"--root", r, "set", "HKLM", kKey, "two\nlines", "text", "a \"b\""}).exitCode, 0);
}

// A machine made Japanese by the language command, then read by `get`.
void JapaneseMachine(const std::filesystem::path&, const std::filesystem::path& root) {
  // Two rows read what this one run leaves behind: the ANSI code page stored as the text 932, and
  // SetupLangID as dword 1041 in the 32-bit view of another key. Changing the language here
  // changes both expectations.
  ASSERT_EQ(px::testing::RunTool("px-reg", {"--root", root.string(), "language", "1041"}).exitCode, 0);
}
// Spanish is the language whose two numbers differ: it is chosen as 1034, and the row that uses
// this setup expects the machine to report 3082.
void SpanishMachine(const std::filesystem::path&, const std::filesystem::path& root) {
  ASSERT_EQ(px::testing::RunTool("px-reg", {"--root", root.string(), "language", "1034"}).exitCode, 0);
}

// A plain file where the system root should be.
void FileForRoot(const std::filesystem::path& dir, const std::filesystem::path&) {
  // The file lies in the case's folder and not at its usual root, so a row has to point at it,
  // through --root or through PX315_SYSTEM_ROOT.
  px::testing::WriteTextFile(dir / "machine", "not a folder");
}

// Needs no members of its own: it exists to give the table's rows their type as the test
// parameter.
class PxRegCli : public ::testing::TestWithParam<CliCase> {};

// One body serves the whole table, so a new case is a new row and needs no code here.
TEST_P(PxRegCli, Runs) { px::testing::RunCliCase("px-reg", GetParam()); }

// The rows follow the exit codes: 64 for a wrong command line, 2 for a missing key or value, 1 for
// a root that cannot be used, 0 for success. Several inputs sit just past a limit: 0x100000000 is
// one more than the largest dword, and "0g" has an even number of digits, so it passes the length
// check and fails on the g. In OptionEndForADashName the leading -- is what lets "-name" and "-x"
// through as a name and a text instead of options.
INSTANTIATE_TEST_SUITE_P(
    Table, PxRegCli,
    ::testing::Values(
        CliCase{.name = "Help", .args = {"--help"}, .exitCode = 0, .out = "usage: px-reg"},
        CliCase{.name = "HelpAfterCommand", .args = {"set", "--help"}, .exitCode = 0, .out = "exit status:"},
        CliCase{.name = "NoCommand", .args = {}, .exitCode = 64, .out = "", .err = "no command given"},
        CliCase{.name = "UnknownOption", .args = {"--root", "{root}", "-v", "list", "HKLM", "SOFTWARE"},
                .exitCode = 64, .out = "", .err = "px-reg: unknown option \"-v\""},
        CliCase{.name = "RootWithoutFolder", .args = {"--root"}, .exitCode = 64, .out = "",
                .err = "--root needs a folder"},
        CliCase{.name = "UnknownCommand", .args = {"gte", "HKLM", kKey, "SetupLangID"}, .exitCode = 64, .out = "",
                .err = "unknown command \"gte\" (get, set, delete, list or language)"},
        CliCase{.name = "UnknownHive", .args = {"get", "HKXX", kKey, "SetupLangID"}, .exitCode = 64, .out = "",
                .err = "unknown hive \"HKXX\" (HKLM, HKCU or HKCR)"},
        CliCase{.name = "MissingOperand", .args = {"get", "HKLM", kKey}, .exitCode = 64, .out = "",
                .err = "get takes HIVE KEY NAME"},
        CliCase{.name = "UnknownType", .args = {"set", "HKLM", kKey, "Size", "qword", "1"}, .exitCode = 64,
                .out = "", .err = "unknown type \"qword\" (dword, text or binary)"},
        CliCase{.name = "DwordTooLarge", .args = {"set", "HKLM", kKey, "Size", "dword", "0x100000000"},
                .exitCode = 64, .out = "", .err = "dword value \"0x100000000\" is not a number 0..4294967295"},
        CliCase{.name = "DwordNegative", .args = {"set", "HKLM", kKey, "Size", "dword", "-1"}, .exitCode = 64,
                .out = "", .err = "dword value \"-1\" is not a number"},
        CliCase{.name = "BinaryNotHex", .args = {"set", "HKLM", kKey, "Blob", "binary", "0g"}, .exitCode = 64,
                .out = "", .err = "binary value \"0g\" is not hex bytes"},
        CliCase{.name = "GetMissingValue", .args = {"get", "HKLM", kKey, "Nothing"}, .exitCode = 2, .out = "",
                .err = "px-reg: HKLM\\SOFTWARE\\Quorvex\\PX-315 Tools\\Nothing: value missing",
                .setup = TwoValues},
        CliCase{.name = "GetIgnoresCase", .args = {"get", "HKEY_LOCAL_MACHINE", "software\\quorvex\\px-315 tools",
                                                   "setuplangid"},
                .exitCode = 0, .out = "dword 1031 (0x00000407)\n", .setup = TwoValues},
        CliCase{.name = "ListQuotesNamesAndTexts", .args = {"list", "HKLM", kKey}, .exitCode = 0,
                .out = "\"two\\nlines\" = text \"a \\\"b\\\"\"\n", .setup = TwoValues},
        CliCase{.name = "ListMissingKey", .args = {"list", "HKCU", "Software\\Nobody"}, .exitCode = 2, .out = "",
                .err = "key missing"},
        CliCase{.name = "OptionEndForADashName", .args = {"--", "set", "HKCU", "Software\\X", "-name", "text", "-x"},
                .exitCode = 0, .out = ""},
        CliCase{.name = "LanguageMakesTheMachineJapanese", .args = {"--root", "{root}", "language", "1041"},
                .exitCode = 0, .out = "language 1041 (Japanese), ANSI code page 932\n"},
        CliCase{.name = "LanguageOfANewMachine", .args = {"--root", "{root}", "language"}, .exitCode = 0,
                .out = "language 1033 (English), ANSI code page 1252\n"},
        CliCase{.name = "LanguageSpanishIsTheModernSort", .args = {"--root", "{root}", "language"}, .exitCode = 0,
                .out = "language 3082 (Spanish), ANSI code page 1252\n", .setup = SpanishMachine},
        CliCase{.name = "LanguageSetsTheCodePage",
                .args = {"get", "HKLM", "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP"},
                .exitCode = 0, .out = "text 932\n", .setup = JapaneseMachine},
        CliCase{.name = "LanguageSetsTheGenericToolSetToo",
                .args = {"--32", "get", "HKLM", "SOFTWARE\\Quorvex\\PX-Tools", "SetupLangID"}, .exitCode = 0,
                .out = "dword 1041 (0x00000411)\n", .setup = JapaneseMachine},
        CliCase{.name = "LanguageUnknown", .args = {"language", "3082"}, .exitCode = 64, .out = "",
                .err = "unknown language \"3082\" (1031, 1033, 1034, 1036, 1040 or 1041)"},
        CliCase{.name = "LanguageTakesOneLanguage", .args = {"language", "1041", "1031"}, .exitCode = 64, .out = "",
                .err = "language takes [LANGUAGE]"},
        CliCase{.name = "RootOptionWritesOnlyThere", .args = {"--root", "{dir}/other", "set", "HKCU", "Software\\X",
                                                              "V", "dword", "7"},
                .exitCode = 0, .out = "", .files = {"other/", "other/registry/", "other/registry/HKCU-User.hive",
                          "other/registry/HKCU-User.hive.lock"}},
        CliCase{.name = "RootIsAFile", .args = {"--root", "{dir}/machine", "get", "HKLM", kKey, "SetupLangID"},
                .exitCode = 1, .out = "", .err = "px-reg: the system root {dir}/machine is a file, not a folder\n",
                .files = {"machine"}, .setup = FileForRoot},
        CliCase{.name = "RootVariableIsAFile", .args = {"language"}, .exitCode = 1, .out = "",
                .err = "px-reg: the system root {dir}/machine is a file, not a folder\n", .files = {"machine"},
                .setup = FileForRoot, .environment = {"PX315_SYSTEM_ROOT=machine"}},
        CliCase{.name = "RootUnderAFile", .args = {"--root", "machine/root", "set", "HKCU", "Software\\X", "V",
                                                   "dword", "7"},
                .exitCode = 1, .out = "",
                .err = "px-reg: the system root {dir}/machine/root cannot be made: {dir}/machine is a file, not a "
                       "folder\n",
                .files = {"machine"}, .setup = FileForRoot}),
    px::testing::CliCaseName);

}  // namespace
