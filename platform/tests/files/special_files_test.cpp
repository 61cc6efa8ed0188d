// Files of the system root that are no regular files, temporary files of a
// killed process, and the note of a failed write.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/atomic_output.h"
#include "platform/files/file_handle.h"
#include "platform/files/files.h"
#include "platform/files/windows_path.h"
#include "platform/files/write_failure.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

class SpecialFilesTest : public testing::PlatformTest {};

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

TEST_F(SpecialFilesTest, APipeAtADataPathIsRefusedWithoutWaiting) {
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

// The names of CreateTempFile's files in `folder`.
std::vector<std::string> TempNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(HostPath(folder)))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SpecialFilesTest, AKilledProcesssTempFilesAreReclaimedAndHeldOnesStay) {
  const std::string folder = "C:\\Temp";
  ASSERT_TRUE(CreateFolders(folder));
  auto mine = CreateTempFile(folder, "KQV");
  ASSERT_TRUE(mine);
  // A child makes a file and lives on until it is killed.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(kChildSeconds);
    auto held = CreateTempFile(folder, "KQV");
    const char made = held ? 1 : 0;
    if (::write(ready[1], &made, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  pollfd wait{ready[0], POLLIN, 0};
  char made = 0;
  ASSERT_EQ(::poll(&wait, 1, kChildSeconds * 1000), 1);
  ASSERT_EQ(::read(ready[0], &made, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(made, 1);
  ASSERT_EQ(TempNames(folder).size(), 2u);

  // Files of other namings, a pipe of the naming and a link stay whatever
  // happens.
  ASSERT_TRUE(WriteWholeFile(folder + "\\KQVnotes.txt", std::vector<std::uint8_t>{1}));
  ASSERT_TRUE(WriteWholeFile(folder + "\\ABC12.tmp", std::vector<std::uint8_t>{1}));
  ASSERT_EQ(::mkfifo(HostPath(folder + "\\KQV77.tmp").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(HostPath(mine->path()).c_str(), HostPath(folder + "\\KQV78.tmp").c_str()), 0);
  const std::vector<std::string> others = {"ABC12.tmp", "KQV77.tmp", "KQV78.tmp", "KQVnotes.txt"};

  EXPECT_EQ(ReclaimTempFiles(folder, "KQV"), 0) << "both files are held by running processes";
  EXPECT_EQ(TempNames(folder).size(), 6u);

  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReclaimTempFiles(folder, "KQV"), 1) << "the killed child's file";
  std::vector<std::string> left = others;
  left.push_back(std::filesystem::path(HostPath(mine->path())).filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(TempNames(folder), left);

  // Once its owner lets go, this process's own file is reclaimed as well.
  const std::string kept = mine->Keep();
  EXPECT_EQ(ReclaimTempFiles(folder, "KQV"), 1);
  EXPECT_FALSE(FileExists(kept));
  EXPECT_EQ(TempNames(folder), others);
}

TEST_F(SpecialFilesTest, TheFirstFailedWriteIsNotedWithItsCause) {
  TakeWriteFailure();
  FileHandle full("/dev/full", FileHandle::Mode::AppendOrCreate);
  EXPECT_FALSE(full.is_open()) << "a device is no regular file";
  AtomicOutput out("/dev/full");
  std::vector<std::uint8_t> bytes(100000, 1);
  EXPECT_FALSE(out.Write(bytes) && out.Commit());
  EXPECT_EQ(out.error(), std::errc::no_space_on_device);
  AtomicOutput later("/dev/full");
  EXPECT_FALSE(later.Write(bytes));
  const auto failure = TakeWriteFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->path, "/dev/full");
  EXPECT_EQ(failure->error, std::errc::no_space_on_device);
  EXPECT_FALSE(TakeWriteFailure()) << "taken once";
}

}  // namespace
}  // namespace platform
