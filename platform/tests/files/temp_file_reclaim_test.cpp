// Temporary files of a killed process are reclaimed; those a running
// process holds stay.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/windows_path.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

class TempFileReclaimTest : public testing::PlatformTest {};

constexpr int kChildSeconds = 20;

// The names of CreateTempFile's files in `folder`.
std::vector<std::string> TempNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(HostPath(folder)))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(TempFileReclaimTest, AKilledProcesssTempFilesAreReclaimedAndHeldOnesStay) {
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

}  // namespace
}  // namespace platform
