// Runs one command line of a tool's table and checks what it left.
#include "cli_case.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/testing/platform_fixture.h"
#include "tool_run.h"

namespace px::testing {
namespace {

// Runs one table case from start to finish: two temporary folders are made, the case prepares
// them, the placeholders in the arguments are filled, RunTool runs the tool, and the streams, the
// way it ended and the files it left are compared with the case. The folders come first because
// Substitute writes their paths into the arguments and the expected texts. Substitute resumes its
// search behind the inserted value, so a path that itself contains the key is not replaced again
// and the loop ends.
std::string Substitute(std::string text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    std::string name = entry.path().lexically_relative(dir).string();
    if (entry.is_directory()) name += '/';
    entries.push_back(std::move(name));
  }
  // Directory iteration has no fixed order, so the names are sorted by bytes to be comparable with
  // `files`. As '.' sorts before '/', a file "a.txt" comes before the folder "a/".
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void ExpectStream(const char* name, const char* expected, const std::string& actual,
                  const std::function<std::string(const std::string&)>& fill) {
  if (!expected) return;
  // An empty text is compared exactly, because the search below would find "" in whatever the tool
  // printed.
  if (*expected == '\0') {
    EXPECT_EQ(actual, "") << name << " should be empty";
    return;
  }
  const std::string text = fill(expected);
  EXPECT_NE(actual.find(text), std::string::npos) << name << " lacks \"" << text << "\":\n" << actual;
}

bool NamesTheRoot(const std::vector<std::string>& environment) {
  return std::any_of(environment.begin(), environment.end(),
                     [](const std::string& e) { return e.starts_with("PX315_SYSTEM_ROOT="); });
}

}  // namespace

void PrintTo(const CliCase& c, std::ostream* os) {
  *os << c.name << ":";
  for (const std::string& a : c.args) *os << " '" << a << "'";
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

void RunCliCase(const std::string& tool, const CliCase& c) {
#if defined(__SANITIZE_ADDRESS__)
  if (c.addressSpaceMiB) GTEST_SKIP() << "a limited address space leaves no room for the sanitizer's shadow memory";
#endif
  const platform::testing::TempDir work("px315-cli"), root("px315-cli-root");
  if (c.setup) c.setup(work.path(), root.path());
  const auto fill = [&](const std::string& text) {
    return Substitute(Substitute(text, "{dir}", work.path().string()), "{root}", root.path().string());
  };
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(fill(a));
  ToolRunOptions options;
  options.workingFolder = work.path().string();
  // RunTool drops inherited variables of the same name but not repeats within these options, so
  // the default root is added only when the case names none.
  if (!NamesTheRoot(c.environment)) options.environment = {"PX315_SYSTEM_ROOT=" + root.path().string()};
  options.environment.insert(options.environment.end(), c.environment.begin(), c.environment.end());
  options.addressSpaceMiB = c.addressSpaceMiB;
  if (c.interruptWhen) options.interruptWhen = [&] { return c.interruptWhen(work.path(), root.path()); };
  const ToolRun run = RunTool(tool, args, options);
  // Ends the case here on a time-out, when the exit code is still -1 and the output may be cut
  // short.
  ASSERT_FALSE(run.timedOut) << tool << " did not finish";
  if (c.interruptWhen) {
    EXPECT_TRUE(run.interrupted) << tool << " ended before the moment to interrupt it came";
  }
  EXPECT_EQ(run.signal, c.signal) << "stdout:\n" << run.out << "\nstderr:\n" << run.err;
  EXPECT_EQ(run.exitCode, c.exitCode) << "stdout:\n" << run.out << "\nstderr:\n" << run.err;
  ExpectStream("standard output", c.out, run.out, fill);
  ExpectStream("standard error", c.err, run.err, fill);
  // The added newlines tie the match to whole lines: "ab" is found in "ab\n" but not in "cab\n".
  // The line is not passed through `fill`, so placeholders in it stay as written.
  for (const std::string& line : c.outLines)
    EXPECT_NE(("\n" + run.out).find("\n" + line + "\n"), std::string::npos)
        << "standard output lacks the line \"" << line << "\":\n" << run.out;
  EXPECT_EQ(Entries(work.path()), c.files);
  for (const auto& [file, text] : c.contents) EXPECT_EQ(ReadText(work.path() / file), text) << file;
  if (c.check) c.check(work.path(), root.path());
}

}  // namespace px::testing
