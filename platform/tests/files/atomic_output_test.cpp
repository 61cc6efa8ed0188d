// Output files appear whole or not at all, and the previous file survives every failure.
#include "platform/files/atomic_output.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/base/identity.h"
#include "platform/files/system_root.h"
#include "platform/files/windows_path.h"
#include "platform/testing/helper_process.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/private_namespaces.h"

namespace platform {
namespace {

// Drives AtomicOutput and WriteWholeFile, which is held to the same promise, through commits,
// abandoned outputs, injected faults, a full disk and a killed process. The usual pattern is to
// put down a previous file, start a new output over it, then read the name back and list the
// folder, so that both a damaged file and a stray temporary one would show. The full disk and the
// killed writer need a process of their own, and there a helper reports one line that the test
// waits for.
constexpr const char* kFolder = "C:\\ProgramData\\Quorvex";
constexpr const char* kJob = "C:\\ProgramData\\Quorvex\\job.vlp";
// Ten seconds, the wait given to a helper process for its line and for its exit.
constexpr int kLongMs = 10000;

using Bytes = std::vector<std::uint8_t>;

class AtomicOutputTest : public testing::PlatformTest {
 protected:
  // The folder must be there first: an output into a missing folder does not open, as the failure
  // cases below show.
  AtomicOutputTest() { EXPECT_TRUE(CreateFolders(kFolder)); }
  // The names in the folder, to see that nothing is left behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(HostPath(kFolder))) names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before they are compared
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AtomicOutputTest, PiecesAppearUnderTheNameOnlyAtCommit) {
  ASSERT_TRUE(WriteWholeFile(kJob, Bytes{1, 2, 3}));
  AtomicOutput out(kJob);
  ASSERT_TRUE(out.is_open());
  const Bytes big(200 << 10, 7);  // beyond the buffer
  EXPECT_TRUE(out.Write(Bytes{9}));
  // 204800 bytes between two single ones: the expected order of 9, the sevens and 8 would break if
  // a large piece overtook a small one still in the buffer.
  EXPECT_TRUE(out.Write(big));
  EXPECT_TRUE(out.Write(Bytes{8}));
  EXPECT_EQ(ReadWholeFile(kJob), (Bytes{1, 2, 3})) << "the previous file until the commit";
  ASSERT_TRUE(out.Commit());
  Bytes expected = big;
  expected.insert(expected.begin(), 9);
  expected.push_back(8);
  EXPECT_EQ(ReadWholeFile(kJob), expected);
  EXPECT_EQ(Entries(), std::vector<std::string>{"job.vlp"});
  EXPECT_EQ(FileCreator(kJob), Identity::LoggedOnUser);
  EXPECT_FALSE(out.Write(Bytes{1})) << "closed by the commit";
}

TEST_F(AtomicOutputTest, TheLongestNamesAreWrittenToo) {
  // 255 bytes, the most a name may have: its hidden name keeps to it too.
  for (const std::size_t length : {200, 240, 255}) {
    // The extension takes 4 bytes, so a length of 200 is made of 196 letters and ".lay".
    const std::string name = std::string(length - 4, 'n') + ".lay";
    const std::string path = std::string(kFolder) + "\\" + name;
    AtomicOutput out(path);
    ASSERT_TRUE(out.Write(Bytes{4, 5}));
    EXPECT_TRUE(out.Commit()) << length << ": " << out.error().message();
    EXPECT_EQ(ReadWholeFile(path), (Bytes{4, 5})) << length;
    EXPECT_EQ(Entries(), std::vector<std::string>{name}) << length;
    // Cleared away so that the next round finds just its own name in the folder.
    ASSERT_TRUE(DeleteFile(path));
  }
}

// Two ways of giving up are tried: destruction without a commit, with no earlier file, and Abandon
// with one in place. A commit after Abandon is refused.
TEST_F(AtomicOutputTest, AnOutputNotCommittedLeavesNothingAndKeepsThePreviousFile) {
  { AtomicOutput dropped(kJob); ASSERT_TRUE(dropped.Write(Bytes{1})); }
  EXPECT_FALSE(FileExists(kJob));
  ASSERT_TRUE(WriteWholeFile(kJob, Bytes{1, 2, 3}));
  {
    AtomicOutput abandoned(kJob);
    ASSERT_TRUE(abandoned.Write(Bytes{4}));
    abandoned.Abandon();
    EXPECT_FALSE(abandoned.Commit());
  }
  EXPECT_EQ(ReadWholeFile(kJob), (Bytes{1, 2, 3}));
  EXPECT_EQ(Entries(), std::vector<std::string>{"job.vlp"});
}

TEST_F(AtomicOutputTest, FailuresKeepThePreviousFileAndSayWhy) {
  ASSERT_TRUE(WriteWholeFile(kJob, Bytes{1, 2, 3}));
  // The fault is matched by the name job.vlp and stays until ClearFaults, so it also stops the
  // WriteWholeFile further down.
  InjectFault(Fault::FileWrite, "job.vlp");
  AtomicOutput failing(kJob);
  EXPECT_FALSE(failing.Write(Bytes{4}));
  // A failed write is remembered: the commit refuses to put an incomplete file in place, and
  // error() still holds the cause.
  EXPECT_FALSE(failing.Commit());
  EXPECT_EQ(failing.error(), std::errc::io_error);
  EXPECT_FALSE(WriteWholeFile(kJob, Bytes{5}));
  ClearFaults();
  EXPECT_EQ(ReadWholeFile(kJob), (Bytes{1, 2, 3}));

  struct Case {
    const char* path;
    std::errc error;
  } cases[] = {
      {"C:\\ProgramData\\Missing\\job.vlp", std::errc::no_such_file_or_directory},
      {"C:\\ProgramData\\NUL", std::errc::invalid_argument},  // a refused path
      {"\\\\server\\share\\job.vlp", std::errc::invalid_argument},
  };
  // The constructor's failure is read from is_open() and error(). WriteWholeFile has to give the
  // same cause for the same path.
  for (const Case& c : cases) {
    AtomicOutput out(c.path);
    EXPECT_FALSE(out.is_open()) << c.path;
    EXPECT_EQ(out.error(), c.error) << c.path;
    EXPECT_FALSE(out.Commit()) << c.path;
    std::error_code error;
    EXPECT_FALSE(WriteWholeFile(c.path, Bytes{1}, error)) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"job.vlp"});
}

// The name job.vlp finds the existing Job.VLP ignoring case, so one file remains, with the new
// bytes under the old spelling.
TEST_F(AtomicOutputTest, TheExistingFileIsReplacedWhateverTheCaseOfItsName) {
  ASSERT_TRUE(WriteWholeFile("C:\\ProgramData\\Quorvex\\Job.VLP", Bytes{1}));
  ASSERT_TRUE(WriteWholeFile(kJob, Bytes{2}));
  EXPECT_EQ(Entries(), std::vector<std::string>{"Job.VLP"});
  EXPECT_EQ(ReadWholeFile(kJob), Bytes{2});
}

// A device must not be replaced by a renamed file, which would leave an ordinary file where the
// device was. /dev/full refuses every write for lack of space, so it shows that errors come
// through on this path too.
TEST_F(AtomicOutputTest, DevicesAreWrittenAsTheyAre) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_TRUE(WriteWholeFile("/dev/null", Bytes{1, 2}));
  std::error_code error;
  EXPECT_FALSE(WriteWholeFile("/dev/full", Bytes{1, 2}, error));
  EXPECT_EQ(error, std::errc::no_space_on_device);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "still the device";
}

// Writes an old job, then a new one larger than the disk's 64 KiB.
PX_TEST_HELPER(OutputOnAFullDisk) {
  const std::filesystem::path folder = HostPath(kFolder);
  // The namespace comes first so that the small disk mounted over the folder is seen by this
  // process alone. 64 << 10 is 65536 bytes: the old job of 1000 fits, the new one of 204800
  // cannot.
  if (!testing::EnterPrivateMountNamespace() || !testing::MountSmallFileSystem(folder, 64 << 10)) {
    testing::HelperSay("unsupported");
    return 0;
  }
  // Exit code 2 marks a failed setup; the refusal of the second write is the expected outcome and
  // goes into the line instead.
  if (!WriteWholeFile(kJob, Bytes(1000, 1))) return 2;
  std::error_code error;
  const bool written = WriteWholeFile(kJob, Bytes(200 << 10, 2), error);
  const auto kept = ReadWholeFile(kJob);
  std::size_t files = 0;
  // A temporary file left on the full disk would make this 2.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  testing::HelperSay(std::string(written ? "written" : "refused") + "; " + error.message() + "; kept " +
                     std::to_string(kept && *kept == Bytes(1000, 1)) + "; files " + std::to_string(files));
  return 0;
}

TEST_F(AtomicOutputTest, AFullDiskLeavesThePreviousFileWhole) {
  testing::ChildProcess helper("OutputOnAFullDisk");
  const auto said = helper.ReadLine(kLongMs);
  if (said == "unsupported") GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(said, "refused; No space left on device; kept 1; files 1");
  EXPECT_EQ(helper.Wait(kLongMs), 0);
}

// Writes half a job and waits to be killed.
PX_TEST_HELPER(OutputWriterKilledMidway) {
  AtomicOutput out(kJob);
  if (!out.Write(Bytes(300 << 10, 2))) return 2;
  // Said after Write has returned, so the parent kills the writer with 307200 bytes handed over
  // and no commit made.
  testing::HelperSay("writing");
  // The loop never ends, so the output is neither committed nor destroyed, and the clean-up cannot
  // lean on the destructor.
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST_F(AtomicOutputTest, AWriterKilledMidwayLeavesNothingBehind) {
  ASSERT_TRUE(WriteWholeFile(kJob, Bytes{1, 2, 3}));
  testing::ChildProcess writer("OutputWriterKilledMidway");
  ASSERT_EQ(writer.ReadLine(kLongMs), "writing");
  writer.Kill();
  EXPECT_EQ(ReadWholeFile(kJob), (Bytes{1, 2, 3}));
  EXPECT_EQ(Entries(), std::vector<std::string>{"job.vlp"});
}

}  // namespace
}  // namespace platform
