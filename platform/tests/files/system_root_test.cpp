// The system root as a program meets it: given absolute or relative, by the
// variable or by SetSystemRoot, and a root that cannot hold the machine
// named for what it is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/files/current_folder.h"
#include "platform/files/system_root.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A scratch folder T with the current folder T/here, and the variable and
// root of the process as they were given back afterwards.
class SystemRootForms : public ::testing::Test {
 protected:
  SystemRootForms() : before_(fs::current_path()) {
    if (const char* v = std::getenv(kSystemRootVariable)) variable_ = v;
    ClearSystemRoot();
    fs::create_directories(here());
    fs::current_path(here());
  }
  ~SystemRootForms() override {
    fs::current_path(before_);
    if (variable_) setenv(kSystemRootVariable, variable_->c_str(), 1);
    else unsetenv(kSystemRootVariable);
    ClearSystemRoot();
    ::chmod(here().c_str(), 0755);
  }
  fs::path top() const { return dir_.path(); }
  fs::path here() const { return dir_.path() / "here"; }

 private:
  testing::TempDir dir_{"px315-root-forms"};
  fs::path before_;
  std::optional<std::string> variable_;
};

struct RootForm {
  const char* name;
  const char* given;     // "{top}" stands for the scratch folder T
  const char* expected;  // the root, "{top}" as above
  bool layoutMade;
  const char* problem;   // SystemRootProblem(), "{root}" for the root
  bool fileInHere = false;  // T/here/file is a file
};

std::string Filled(std::string text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

const RootForm kForms[] = {
    {"Absolute", "{top}/abs", "{top}/abs", true, ""},
    {"RelativeBelow", "build/out/root", "{top}/here/build/out/root", true, ""},
    {"Dot", "./x", "{top}/here/x", true, ""},
    {"DotDot", "../x", "{top}/x", true, ""},
    {"ClosingSeparator", "./build//root/", "{top}/here/build/root", true, ""},
    {"AFile", "file", "{top}/here/file", false, "the system root {root} is a file, not a folder", true},
    {"UnderAFile", "file/root", "{top}/here/file/root", false,
     "the system root {root} cannot be made: {top}/here/file is a file, not a folder", true},
};

class RootFormTable : public SystemRootForms, public ::testing::WithParamInterface<RootForm> {
 protected:
  void Check(const RootForm& form) {
    if (form.fileInHere) std::ofstream(here() / "file") << "not a folder";
    const fs::path expected = Filled(form.expected, "{top}", top().string());
    EXPECT_EQ(SystemRoot(), expected);
    EXPECT_EQ(SystemRootProblem(), Filled(Filled(form.problem, "{root}", expected.string()), "{top}", top().string()));
    EXPECT_EQ(EnsureSystemRootLayout(), form.layoutMade);
    EXPECT_EQ(fs::is_directory(expected / "c" / "ProgramData"), form.layoutMade);
    // The same folder once the program has moved elsewhere.
    fs::current_path(top());
    EXPECT_EQ(SystemRoot(), expected);
  }
};

TEST_P(RootFormTable, ByTheVariable) {
  const RootForm& form = GetParam();
  setenv(kSystemRootVariable, Filled(form.given, "{top}", top().string()).c_str(), 1);
  Check(form);
  // What a library with a platform of its own and a child process read.
  EXPECT_STREQ(std::getenv(kSystemRootVariable), Filled(form.expected, "{top}", top().string()).c_str());
}

TEST_P(RootFormTable, BySetSystemRoot) {
  const RootForm& form = GetParam();
  unsetenv(kSystemRootVariable);
  SetSystemRoot(Filled(form.given, "{top}", top().string()));
  Check(form);
}

std::string FormName(const ::testing::TestParamInfo<RootForm>& form) { return form.param.name; }

INSTANTIATE_TEST_SUITE_P(Forms, RootFormTable, ::testing::ValuesIn(kForms), FormName);

// The platform's own change of folder keeps a relative root that nothing
// has read yet where the program started.
TEST_F(SystemRootForms, ARelativeRootStaysWhereTheProgramStarted) {
  setenv(kSystemRootVariable, "root", 1);
  fs::create_directories(top() / "elsewhere");
  ASSERT_TRUE(SetCurrentFolder((top() / "elsewhere").string()));
  EXPECT_EQ(SystemRoot(), here() / "root");
}

// A folder this user may not write in: the root below it cannot be made.
TEST_F(SystemRootForms, NoPermissionToMakeTheRoot) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may make folders anywhere";
  ASSERT_EQ(::chmod(here().c_str(), 0555), 0);
  setenv(kSystemRootVariable, "root/inner", 1);
  EXPECT_EQ(SystemRootProblem(), "the system root " + (here() / "root" / "inner").string() +
                                     " cannot be made: no permission to make folders in " + here().string());
  EXPECT_FALSE(EnsureSystemRootLayout());
}

}  // namespace
}  // namespace platform
