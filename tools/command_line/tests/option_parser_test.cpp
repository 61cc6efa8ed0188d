// The tools' option parser: what a line of words becomes, what the user
// reads on each stream, and the exit code.
#include "option_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Runs lines of words through a small demo parser and compares what comes back: the exit code,
// both output streams, the operands, the words left for a command and the stored values. ReadLine
// builds a new parser and a new result for each line, so no state passes from one case to the
// next. The first test checks plain tool lines, the second command lines, and the third calls the
// number readers directly, without a parser.
struct Read {
  std::optional<int> code;
  std::string out, err;
  Words operands, rest;
  bool fast = false;
  long level = 0;
  std::string name;
};

// A tool with a flag of two spellings, a number 1..5 and a name, read as a
// plain tool or as one of "tool [options] COMMAND [ARGUMENTS]".
Read ReadLine(const Words& words, bool commands = false) {
  Read r;
  cli::OptionParser line("px-demo", "usage: px-demo [--fast] [--level N] [--name NAME] FILE\n", 64);
  line.Flag("--fast|--quick", r.fast);
  // The empty missing message makes the parser use its own wording, "--level needs a value";
  // "--name" below brings its own text, so both paths are covered.
  line.Value("--level", {}, [&r](const std::string& v) {
    const auto n = cli::IntegerIn(v, 1, 5);
    // The level is stored only after the check, so a refused value leaves it at 0.
    if (!n) return "--level " + v + ": 1 to 5";
    r.level = *n;
    return std::string();
  });
  line.Value("--name", "--name needs a name", [&r](const std::string& v) {
    r.name = v;
    return std::string();
  });
  if (commands) line.StopAtFirstOperand();
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The callbacks write into r through references, so the parser must not be used after this
  // function returns.
  r.code = line.Parse(words, r.operands, &r.rest);
  r.out = ::testing::internal::GetCapturedStdout();
  r.err = ::testing::internal::GetCapturedStderr();
  return r;
}

// Must match the help text given to the parser in ReadLine character for character, as the cases
// compare the whole output.
constexpr const char* kHelp = "usage: px-demo [--fast] [--level N] [--name NAME] FILE\n";
// The full text expected on standard error for one mistake, with the tool name that ReadLine gives
// the parser.
std::string Mistake(const std::string& message) { return "px-demo: " + message + "\nTry 'px-demo --help'.\n"; }

struct Case {
  // Printed when a check fails, to tell which row of the table it was.
  const char* what;
  Words words;
  std::optional<int> code;
  std::string out, err;
  Words operands;
};

TEST(OptionParser, ReadsALineOfWords) {
  const Case cases[] = {
      {"options among the operands", {"a", "--quick", "--level", "3", "b"}, std::nullopt, "", "", {"a", "b"}},
      {"help on standard output", {"a", "-h"}, 0, kHelp, "", {"a"}},
      {"help wins over an earlier mistake", {"--bogus", "--level", "9", "--help"}, 0, kHelp, "", {}},
      {"an unknown option named", {"--fats", "a"}, 64, "", Mistake("unknown option \"--fats\""), {"a"}},
      {"an unknown short option named", {"-x"}, 64, "", Mistake("unknown option \"-x\""), {}},
      {"the first mistake named", {"--level", "9", "--bogus"}, 64, "", Mistake("--level 9: 1 to 5"), {}},
      {"a value missing", {"a", "--level"}, 64, "", Mistake("--level needs a value"), {"a"}},
      {"a value missing, in the option's words", {"--name"}, 64, "", Mistake("--name needs a name"), {}},
      {"a value that looks like help", {"--name", "-h"}, std::nullopt, "", "", {}},
      {"words after -- are operands", {"--", "--fast", "-h"}, std::nullopt, "", "", {"--fast", "-h"}},
      {"a negative number and a lone dash", {"-5", "-"}, std::nullopt, "", "", {"-5", "-"}},
  };
  for (const Case& c : cases) {
    const Read r = ReadLine(c.words);
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    // Operands are compared after mistakes too: "--fats a" fails with code 64, yet "a" has been
    // collected because reading goes on.
    EXPECT_EQ(r.operands, c.operands) << c.what;
  }
  // The table compares no stored values, so this line checks that the second spelling, the number
  // and the name reach their targets.
  const Read read = ReadLine({"--quick", "--level", "3", "--name", "-h", "x"});
  EXPECT_TRUE(read.fast);
  EXPECT_EQ(read.level, 3);
  EXPECT_EQ(read.name, "-h");
}

TEST(OptionParser, LeavesACommandItsWords) {
  // "x" would be refused as a level, but reading stops at "submit", so the option is left unread.
  // The "--" also ends the search for help before "-h".
  const Read r = ReadLine({"--fast", "submit", "--level", "x", "--", "-h"}, true);
  EXPECT_EQ(r.code, std::nullopt);
  EXPECT_TRUE(r.fast);
  EXPECT_TRUE(r.operands.empty());
  EXPECT_EQ(r.rest, (Words{"submit", "--level", "x", "--", "-h"}));
  // The "--" moves from before the command to after it, so "--fast" is still an operand for
  // whoever reads the rest.
  EXPECT_EQ(ReadLine({"--", "-cmd", "--fast"}, true).rest, (Words{"-cmd", "--", "--fast"}));
  // Help among the command's words is still help; a mistake before the
  // command is named before the command is read.
  EXPECT_EQ(ReadLine({"--bogus", "submit", "--help"}, true).out, kHelp);
  EXPECT_EQ(ReadLine({"--level", "0", "submit"}, true).err, Mistake("--level 0: 1 to 5"));
}

TEST(OptionParser, ReadsNumbersWhole) {
  const struct {
    const char* text;
    std::optional<long> value;
  } integers[] = {{"12", 12}, {"-3", -3}, {"0", 0}, {"+3", std::nullopt}, {" 3", std::nullopt},
                  {"3x", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"13", std::nullopt},
                  {"99999999999999999999", std::nullopt}};
  // With the range -5 to 12, "13" fails on the upper bound, while the twenty nines already
  // overflow in strtol.
  for (const auto& c : integers) EXPECT_EQ(cli::IntegerIn(c.text, -5, 12), c.value) << c.text;

  const struct {
    const char* text;
    std::optional<std::vector<long>> values;
  } lists[] = {{"255,0,7", std::vector<long>{255, 0, 7}}, {"1,2,3,51", std::vector<long>{1, 2, 3, 51}},
               {"1,2", std::nullopt}, {"1,2,3,4,5", std::nullopt}, {"1,,3", std::nullopt},
               {"1,2,3,", std::nullopt}, {"256,0,0", std::nullopt}, {"1, 2,3", std::nullopt}};
  // Three or four entries from 0 to 255 are allowed, so "1,2" is too short, "1,2,3,4,5" too long,
  // and "1, 2,3" fails on its space.
  for (const auto& c : lists) EXPECT_EQ(cli::IntegerList(c.text, 3, 4, 0, 255), c.values) << c.text;

  // 2.5 and -0.25 are exact in binary, so plain equality holds.
  EXPECT_EQ(cli::Number("2.5"), 2.5);
  EXPECT_EQ(cli::Number("-0.25"), -0.25);
  EXPECT_EQ(cli::Number("2.5in"), std::nullopt);
  EXPECT_EQ(cli::Number("inf"), std::nullopt);
  EXPECT_EQ(cli::Number(""), std::nullopt);
}

}  // namespace
