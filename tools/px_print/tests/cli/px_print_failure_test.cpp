// A failed job names its cause: a full output, a full system root; a pipe
// at a data path is refused instead of waited on; the temporary layer files
// of a killed job are reclaimed by the next job.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "cli_case.h"
#include "driver_common/devmode_handler.h"
#include "driver_common/private_devmode.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using px::testing::RunTool;
using px::testing::ToolRun;
using px::testing::ToolRunOptions;

const std::string kImage = std::string(PX_SAMPLE_IMAGES) + "chelsea.png";
const std::string kLargeImage = std::string(PX_SAMPLE_IMAGES) + "astronaut.png";
constexpr const char* kTempFolder = "c/Users/User/AppData/Local/Quorvex";
// The exit code of the shell when no small file system can be mounted.
constexpr int kNoMount = 77;

class PxPrintFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("px-print-failure-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    root_ = dir_ / "root";
  }
  void TearDown() override { fs::remove_all(dir_); }

  ToolRun PxPrint(std::vector<std::string> args, ToolRunOptions options = {}) {
    args.insert(args.begin(), {"--root", root_.string()});
    options.workingFolder = dir_.string();
    return RunTool("px-print", args, options);
  }
  void InstallDriver() { ASSERT_EQ(PxPrint({"--install-driver"}).exitCode, 0); }
  std::vector<std::string> TempFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_ / kTempFolder, ec))
      if (entry.path().filename().string().starts_with("KQV")) names.push_back(entry.path().filename().string());
    return names;
  }
  // A stored private part whose engineering block names `path` in `field`.
  std::string DevmodeNaming(char (driver::EngineeringBlock::*field)[driver::kDevmodePathSize], const char* path,
                            bool engineering) {
    std::vector<std::uint8_t> part(driver::kPrivateDevmodeSize);
    driver::WriteDevmodeDefaults(std::span<std::uint8_t, driver::kPrivateDevmodeSize>(part.data(), part.size()));
    driver::PrivateDevmode devmode;
    std::memcpy(&devmode, part.data(), sizeof devmode);
    std::strcpy(devmode.engineering.*field, path);
    if (engineering) {
      devmode.engineering.size = driver::kEngineeringBlockSize;
      devmode.engineering.enabled = 1;
      devmode.engineering.overrideOn = 1;
    }
    std::memcpy(part.data(), &devmode, sizeof devmode);
    const fs::path file = dir_ / "job.devmode";
    px::testing::WriteTextFile(file, std::string(part.begin(), part.end()));
    return file.string();
  }

  fs::path dir_, root_;
};

// The output's folder on a small file system of its own, mounted in a mount
// namespace of the run's own (px-print takes no device as its output).
TEST_F(PxPrintFailure, AFullOutputSaysTheDiskIsFull) {
  if (!fs::exists("/usr/bin/unshare")) GTEST_SKIP() << "no unshare(1) to make a mount namespace with";
  InstallDriver();
  fs::create_directories(dir_ / "small");
  const std::string tool = std::string(PX_TOOL_FOLDER) + "px-print";
  std::vector<std::string> args = {"--mount", "--", "sh", "-c",
                                   "mount -t tmpfs -o size=64k tmpfs small || exit 77; exec " + tool + " --root " +
                                       root_.string() + " " + kImage + " small/out.vlp"};
  if (::geteuid() != 0) args.insert(args.begin(), "--map-root-user");
  ToolRunOptions options;
  options.workingFolder = dir_.string();
  const ToolRun run = RunTool("/usr/bin/unshare", args, options);
  ASSERT_FALSE(run.timedOut);
  if (run.exitCode == kNoMount || (run.exitCode == 1 && run.err.find("unshare:") != std::string::npos))
    GTEST_SKIP() << "no small file system can be mounted here (" << run.err << ")";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("px-print: the job failed: cannot write small/out.vlp: the disk is full (No space left on "
                         "device)"),
            std::string::npos)
      << run.err;
}

// The system root, or the driver's temporary folder alone, on a small file
// system of its own, mounted in a mount namespace of the run's own (as root,
// or as the owner of a user namespace where the system allows one).
TEST_F(PxPrintFailure, AFullSystemRootSaysTheDiskIsFull) {
  struct Case {
    const char* name;
    std::string script;
  };
  const std::string tool = std::string(PX_TOOL_FOLDER) + "px-print";
  const Case cases[] = {
      {"the whole root, filled up after the driver's installation",
       "mount -t tmpfs -o size=100m tmpfs small || exit 77; " + tool +
           " --root small/root --install-driver >/dev/null || exit 1; "
           "dd if=/dev/zero of=small/filler bs=64k 2>/dev/null; exec " + tool + " --root small/root " + kImage +
           " out.vlp"},
      {"the driver's temporary folder",
       "mount -t tmpfs -o size=64k tmpfs 'root/" + std::string(kTempFolder) + "' || exit 77; exec " + tool +
           " --root root " + kImage + " out.vlp"},
  };
  if (!fs::exists("/usr/bin/unshare")) GTEST_SKIP() << "no unshare(1) to make a mount namespace with";
  InstallDriver();
  fs::create_directories(root_ / kTempFolder);
  for (const Case& c : cases) {
    fs::create_directories(dir_ / "small");
    const std::vector<std::string> asRoot = {"--mount", "--", "sh", "-c", c.script};
    std::vector<std::string> args = asRoot;
    if (::geteuid() != 0) args.insert(args.begin(), "--map-root-user");
    ToolRunOptions options;
    options.workingFolder = dir_.string();
    const ToolRun run = RunTool("/usr/bin/unshare", args, options);
    ASSERT_FALSE(run.timedOut) << c.name;
    if (run.exitCode == kNoMount || (run.exitCode == 1 && run.err.find("unshare:") != std::string::npos))
      GTEST_SKIP() << "no small file system can be mounted here (" << run.err << ")";
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_NE(run.err.find("px-print: the job failed: the disk is full: C:\\Users\\User\\AppData\\Local\\Quorvex\\KQV"),
              std::string::npos)
        << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(".tmp) cannot be written (No space left on device)"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.vlp")) << c.name;
  }
}

TEST_F(PxPrintFailure, APipeAtADataPathIsRefused) {
  struct Case {
    const char* name;
    char (driver::EngineeringBlock::*field)[driver::kDevmodePathSize];
    bool engineering;
    const char* pipe;       // below the root
    const char* expected;   // what a path that cannot be opened gives
  };
  const Case cases[] = {
      {"layer file", &driver::EngineeringBlock::layerFileOutPath, false, "c/Layers/shirt.lay",
       "px-print: the job failed:"},
      {"calibration", &driver::EngineeringBlock::calibrationPath, true, "c/Layers/calibration.dat",
       "px-print: the job failed:"},
  };
  InstallDriver();
  for (const Case& c : cases) {
    const std::string windowsPath = "C:\\" + fs::path(c.pipe).lexically_relative("c").string();
    std::string path = windowsPath;
    for (char& ch : path)
      if (ch == '/') ch = '\\';
    const std::string devmode = DevmodeNaming(c.field, path.c_str(), c.engineering);
    // What the job says when the path's folder is missing, then with a
    // pipe at the path.
    const ToolRun missing = PxPrint({"--devmode", devmode, kImage, "out.vlp"});
    fs::create_directories((root_ / c.pipe).parent_path());
    ASSERT_EQ(::mkfifo((root_ / c.pipe).c_str(), 0600), 0) << c.name;
    ToolRunOptions bounded;
    bounded.timeoutMs = 30000;
    const ToolRun piped = PxPrint({"--devmode", devmode, kImage, "out.vlp"}, bounded);
    EXPECT_FALSE(piped.timedOut) << c.name << ": the job waited on the pipe";
    EXPECT_EQ(piped.exitCode, 1) << c.name << ": " << piped.err;
    EXPECT_NE(piped.err.find(c.expected), std::string::npos) << c.name << ": " << piped.err;
    // The driver's message and code are those of a path that cannot be opened.
    const auto driverPart = [](const std::string& err) { return err.substr(0, err.find("px-print: the job failed")); };
    EXPECT_EQ(driverPart(piped.err), driverPart(missing.err)) << c.name << ": " << piped.err;
    EXPECT_NE(driverPart(piped.err), "") << c.name;
    fs::remove_all((root_ / c.pipe).parent_path());
  }
}

// A job killed by SIGKILL once it has made its temporary layer file leaves
// it behind; the next job deletes it and its own, and prints.
TEST_F(PxPrintFailure, AKilledJobsLayerFilesAreReclaimedByTheNextJob) {
  InstallDriver();
  ToolRunOptions killed;
  killed.interruptSignal = SIGKILL;
  killed.interruptWhen = [this] { return !TempFiles().empty(); };
  const ToolRun first = PxPrint({"--fit", kLargeImage, "first.vlp"}, killed);
  ASSERT_FALSE(first.timedOut);
  ASSERT_TRUE(first.interrupted);
  ASSERT_EQ(first.signal, SIGKILL);
  const std::vector<std::string> left = TempFiles();
  ASSERT_FALSE(left.empty()) << "the killed job left its layer file";

  const ToolRun next = PxPrint({kImage, "next.vlp"});
  ASSERT_FALSE(next.timedOut);
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_TRUE(TempFiles().empty()) << "left: " << TempFiles().size();
  EXPECT_TRUE(fs::exists(dir_ / "next.vlp"));
}

}  // namespace
