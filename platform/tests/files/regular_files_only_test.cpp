// Files of the system root open only as regular files: a pipe at a data
// path is refused at once instead of waiting for a peer.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/files/atomic_output.h"
#include "platform/files/file_handle.h"
#include "platform/files/files.h"
#include "platform/files/windows_path.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

class RegularFilesOnlyTest : public testing::PlatformTest {};

constexpr int kChildSeconds = 20;

// Runs `body` in a child process that an alarm ends after kChildSeconds;
// the child's exit code (128 + the signal when a signal ended it).
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(kChildSeconds);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(RegularFilesOnlyTest, APipeAtADataPathIsRefusedWithoutWaiting) {
  ASSERT_TRUE(CreateFolders("C:\\Data"));
  const std::string pipe = "C:\\Data\\calibration.dat";
  ASSERT_EQ(::mkfifo(HostPath(pipe).c_str(), 0600), 0);
  struct Open {
    const char* name;
    std::function<bool()> opens;
  };
  const Open opens[] = {
      {"FileHandle ReadExisting", [&] { return FileHandle(pipe, FileHandle::Mode::ReadExisting).is_open(); }},
      {"FileHandle CreateAlways", [&] { return FileHandle(pipe, FileHandle::Mode::CreateAlways).is_open(); }},
      {"FileHandle AppendOrCreate", [&] { return FileHandle(pipe, FileHandle::Mode::AppendOrCreate).is_open(); }},
      {"ReadWholeFile", [&] { return ReadWholeFile(pipe).has_value(); }},
      {"AppendToFile", [&] { return AppendToFile(pipe, std::vector<std::uint8_t>{1}); }},
      {"AtomicOutput", [&] { return AtomicOutput(pipe).is_open(); }},
  };
  for (const Open& open : opens) {
    // A peer on the pipe's other end would let a blocking open through.
    EXPECT_EQ(InChild([&] { return open.opens() ? 1 : 0; }), 0) << open.name << " (142: it waited for a peer)";
  }
  std::error_code error;
  EXPECT_FALSE(WriteWholeFile(pipe, std::vector<std::uint8_t>{1}, error));
  EXPECT_EQ(error, std::errc::invalid_argument);
  struct stat st {};
  ASSERT_EQ(::lstat(HostPath(pipe).c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe stays as it was";

  // A regular file there still opens, and a device outside the root is
  // still written as it is.
  ASSERT_EQ(::unlink(HostPath(pipe).c_str()), 0);
  ASSERT_TRUE(WriteWholeFile(pipe, std::vector<std::uint8_t>{7}));
  EXPECT_EQ(ReadWholeFile(pipe), std::vector<std::uint8_t>{7});
  AtomicOutput null("/dev/null");
  EXPECT_TRUE(null.Write(std::vector<std::uint8_t>{1}) && null.Commit());
}

}  // namespace
}  // namespace platform
