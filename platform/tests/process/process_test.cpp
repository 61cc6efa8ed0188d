// Processes: started by full path only, split command lines, the current
// folder and the system root handed to the child, waits with a time-out.
#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/base/last_error.h"
#include "platform/testing/platform_fixture.h"
#include "platform/files/windows_path.h"

namespace platform {
namespace {

// Starts real shell programs through the platform and checks what reaches them and what comes
// back. A script written into the test's own root reports through files in its working folder and
// through its exit code, which FileText and the process object hand to the checks. The other tests
// cover command-line splitting, waits that run out, and starts refused with a particular last
// error.
class ProcessTest : public testing::PlatformTest {
 protected:
  static std::string FileText(std::string_view path) {
    const auto bytes = ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
  }
};

TEST_F(ProcessTest, CommandLinesSplitAsTheSystemHandsThemOver) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // Quotes group characters without ending a word, so a"b c"d is the one word ab cd; an empty pair
  // still makes a word, and an unclosed quote runs to the end of the line.
  const Case cases[] = {
      {"", {}},
      {"  a  b\tc ", {"a", "b", "c"}},
      {R"(rundll32 printui.dll,PrintUIEntry /ia /m "Quorvex PX-315" /f "C:\Pkg Dir\PX-315.inf")",
       {"rundll32", "printui.dll,PrintUIEntry", "/ia", "/m", "Quorvex PX-315", "/f", R"(C:\Pkg Dir\PX-315.inf)"}},
      {R"("" x)", {"", "x"}},
      {R"(a"b c"d)", {"ab cd"}},
      {R"("open)", {"open"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
  EXPECT_EQ(HostProgramFileName("rundll32.exe"), "rundll32");
  EXPECT_EQ(HostProgramFileName("DrvInstl315.EXE"), "DrvInstl315");
  EXPECT_EQ(HostProgramFileName("tool"), "tool");
}

TEST_F(ProcessTest, ProgramInTheRootRunsInItsFolderOnTheSameRoot) {
  // The redirects name no folder, so the files land in the child's working folder; that shows the
  // third argument of StartProcess took effect.
  const std::string script = "#!/bin/sh\npwd >here.txt\nprintf %s \"$PX315_SYSTEM_ROOT\" >root.txt\nexit 7\n";
  ASSERT_TRUE(WriteWholeFile("C:\\Windows\\System32\\probe", std::vector<std::uint8_t>(script.begin(), script.end())));
  ASSERT_EQ(::chmod(HostPath("C:\\Windows\\System32\\probe").c_str(), 0755), 0);

  // The file on disk is named probe, without .exe, and is found all the same.
  auto process = StartProcess("C:\\Windows\\System32\\probe.exe", "probe.exe", "C:\\Windows");
  ASSERT_TRUE(process.has_value());
  ASSERT_TRUE(process->Wait(10000));
  EXPECT_EQ(process->ExitCode(), 7);
  EXPECT_EQ(FileText("C:\\Windows\\here.txt"), HostPath("C:\\Windows").string() + "\n");
  EXPECT_EQ(FileText("C:\\Windows\\root.txt"), root().string());
}

TEST_F(ProcessTest, WaitEndsAtItsTimeOutAndLaterSeesTheEnd) {
  auto process = StartProcess("/bin/sh", R"(sh -c "sleep 0.3; exit 4")", "");
  ASSERT_TRUE(process.has_value());
  // The child sleeps 300 ms, so a 10 ms wait runs out and there is no exit code yet.
  EXPECT_FALSE(process->Wait(10));
  EXPECT_FALSE(process->ExitCode().has_value());
  ASSERT_TRUE(process->Wait(10000));
  EXPECT_EQ(process->ExitCode(), 4);
  auto forever = StartProcess("/bin/sh", R"(sh -c "exit 0")", "");
  ASSERT_TRUE(forever.has_value());
  EXPECT_TRUE(forever->Wait(kWaitForever));
  EXPECT_EQ(forever->ExitCode(), 0);
}

TEST_F(ProcessTest, RefusedOrMissingProgramsAndFoldersStartNothing) {
  struct Case {
    const char* program;
    const char* folder;
    std::uint32_t error;
  };
  const Case cases[] = {
      {"rundll32.exe", "", ERROR_INVALID_PARAMETER},
      {"sh", "", ERROR_INVALID_PARAMETER},
      {"..\\Windows\\System32\\rundll32.exe", "", ERROR_INVALID_PARAMETER},
      {"C:\\Windows\\System32\\rundll32.exe", "", ERROR_FILE_NOT_FOUND},
      {"C:\\Windows", "", ERROR_FILE_NOT_FOUND},
      {"/bin/sh", "C:\\No Such Folder", ERROR_DIRECTORY},
  };
  for (const Case& c : cases) {
    // Cleared first, so an error left by the previous case can't pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(StartProcess(c.program, "x", c.folder).has_value()) << c.program;
    EXPECT_EQ(GetLastError(), c.error) << c.program;
  }
}

}  // namespace
}  // namespace platform
