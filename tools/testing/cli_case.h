// A table of command lines for a tool's tests: what the user types, the exit
// code, what they read on each stream and the files left in the folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace px::testing {

struct CliCase {
  std::string name;  // the test's name: letters, digits and '_'
  // "{dir}" stands for the case's working folder, "{root}" for its system
  // root (PX315_SYSTEM_ROOT of the run, unless `environment` names another),
  // here and in `out` and `err`.
  std::vector<std::string> args = {};
  int exitCode = 0;
  // A part of standard output / standard error; nullptr: not checked, "":
  // the stream must be empty.
  const char* out = nullptr;
  const char* err = "";
  // Whole lines that standard output must hold, anywhere and in any order.
  std::vector<std::string> outLines = {};
  // Every entry of the working folder afterwards, sorted ("a/" a folder,
  // "a/b" a file inside it).
  std::vector<std::string> files = {};
  // Files whose whole contents are checked afterwards.
  std::vector<std::pair<std::string, std::string>> contents = {};
  // Prepares the working folder (and the system root) before the run.
  std::function<void(const std::filesystem::path& dir, const std::filesystem::path& root)> setup = nullptr;
  // "NAME=value" entries of the tool's environment, on top of the test's.
  std::vector<std::string> environment = {};
  // The address space the tool may take, in MiB (ulimit -v); 0: no limit.
  // Such cases are skipped in sanitizer builds, whose shadow memory needs
  // more address space than any limit leaves.
  std::uint64_t addressSpaceMiB = 0;
  // When it first holds while the tool runs, the tool gets SIGINT (as from
  // Ctrl-C); `signal` is then the signal the tool must end by (0: it exits).
  std::function<bool(const std::filesystem::path& dir, const std::filesystem::path& root)> interruptWhen = nullptr;
  int signal = 0;
  // Further checks of the folder and the system root afterwards.
  std::function<void(const std::filesystem::path& dir, const std::filesystem::path& root)> check = nullptr;
};

// Runs `tool` (a name in the build's tool folder) for the case in a fresh
// working folder and system root, and checks everything the case expects.
void RunCliCase(const std::string& tool, const CliCase& c);

// The command line of the case, in failure messages.
void PrintTo(const CliCase& c, std::ostream* os);

// The case's name, for INSTANTIATE_TEST_SUITE_P.
inline std::string CliCaseName(const ::testing::TestParamInfo<CliCase>& info) { return info.param.name; }

// Writes a file in a case's folder.
void WriteTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace px::testing
