// Windows paths stay inside the system root: dots, prefixes, devices, links.
#include "platform/files/windows_path.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/files.h"
#include "platform/files/file_handle.h"
#include "platform/modules/module_loader.h"
#include "platform/base/last_error.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

class WindowsPathTest : public testing::PlatformTest {
 protected:
  // Writes `text` into a host file.
  static void WriteHost(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

TEST_F(WindowsPathTest, EveryFormMapsAsDocumented) {
  const std::filesystem::path c = root() / "c";
  struct Case {
    const char* path;
    std::filesystem::path host;  // empty: refused
  } cases[] = {
      // Dots resolve as Windows resolves them: never above the drive folder.
      {"C:\\..\\..\\etc\\passwd", c / "etc" / "passwd"},
      {"C:\\a\\..\\..\\..\\x", c / "x"},
      {"C:..\\..\\", c},
      {"Z:\\..\\..", root() / "z"},
      {"C:\\Windows\\..\\..\\registry\\HKLM.hive", c / "registry" / "HKLM.hive"},
      {"c:\\.\\windows\\.\\SYSTEM32\\", c / "Windows" / "System32"},
      {"C:\\Windows\\System32\\..\\INF", c / "Windows" / "INF"},
      {"C:", c},
      {"C:ProgramData", c / "ProgramData"},
      // The prefixes that tell Windows to take a path as it is.
      {"\\\\?\\C:\\ProgramData\\..\\..\\x", c / "x"},
      {"\\\\.\\c:\\Windows", c / "Windows"},
      // Rooted without a drive: the system drive.
      {"\\Windows\\..\\..\\INF", c / "INF"},
      {"\\ProgramData", c / "ProgramData"},
      // Host paths, as tools are given them.
      {"/tmp/data\\K315.vla", "/tmp/data/K315.vla"},
      {"out\\job.vlp", "out/job.vlp"},
      {"job.vlp", "job.vlp"},
      // No network shares, devices or pipes here.
      {"\\\\server\\share\\file", {}},
      {"//server/share/file", {}},
      {"\\/server\\share", {}},
      {"\\\\?\\UNC\\server\\share\\file", {}},
      {"\\\\.\\NUL", {}},
      {"\\\\.\\pipe\\spooler", {}},
      {"\\\\?\\", {}},
      {"", {}},
      // Device names, in any folder, with any extension, in any case.
      {"C:\\NUL", {}},
      {"C:\\Windows\\con.txt", {}},
      {"c:\\aux", {}},
      {"C:\\COM1\\x", {}},
      {"C:\\lpt9.log", {}},
      {"C:\\prn. ", {}},
      {"\\NUL", {}},
      // Near misses are ordinary names.
      {"C:\\COM10", c / "COM10"},
      {"C:\\nul1.txt", c / "nul1.txt"},
      {"C:\\CONFIG", c / "CONFIG"},
      {"C:\\...", c / "..."},
  };
  for (const Case& k : cases) EXPECT_EQ(HostPath(k.path), k.host) << k.path;
}

// A path from data names a place in the root by a drive form, or nothing.
TEST_F(WindowsPathTest, DataNamesOnlyDrivePathsOfTheRoot) {
  const std::filesystem::path c = root() / "c";
  // "C:\" and names of 8 characters up to the length wanted.
  const auto ofLength = [](std::size_t length) {
    std::string path = "C:\\";
    while (path.size() + 9 <= length) path += "abcdefgh\\";
    path.append(length - path.size(), 'x');
    return path;
  };
  const std::string longest = ofLength(259);
  std::filesystem::path longestHost = c;
  for (std::size_t i = 0; i < (259 - 3) / 9; ++i) longestHost /= "abcdefgh";
  longestHost /= std::string((259 - 3) % 9, 'x');
  struct Case {
    std::string path;
    std::filesystem::path host;  // empty: refused
  } cases[] = {
      {"C:\\ProgramData\\Quorvex\\layer.lay", c / "ProgramData" / "Quorvex" / "layer.lay"},
      {"\\\\?\\C:\\layer.lay", c / "layer.lay"},
      {"\\\\.\\C:\\layer.lay", c / "layer.lay"},
      {"\\ProgramData\\layer.lay", c / "ProgramData" / "layer.lay"},
      {"C:\\..\\..\\..\\tmp\\layer.lay", c / "tmp" / "layer.lay"},  // never above the drive
      {"/tmp/layer.lay", {}},                                             // an absolute host path
      {"layer.lay", {}},                                                  // relative host paths
      {"out\\layer.lay", {}},
      {"..\\..\\layer.lay", {}},
      {"\\\\server\\share\\layer.lay", {}},                              // a share
      {"\\\\?\\UNC\\server\\share\\layer.lay", {}},
      {"\\\\.\\NUL", {}},                                                // devices and pipes
      {"C:\\ProgramData\\NUL", {}},
      {"\\\\.\\pipe\\spooler", {}},
      {"", {}},
      {longest, longestHost},  // 259 characters
      {ofLength(260), {}},
      {ofLength(261), {}},
      {std::string(kRefusedPath), {}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(DataHostPath(k.path), k.host) << k.path;
    EXPECT_EQ(IsDataPath(k.path), !k.host.empty()) << k.path;
  }
  EXPECT_EQ(HostPath("/tmp/layer.lay"), "/tmp/layer.lay") << "a tool's host path stays";
  EXPECT_FALSE(HostPath(ofLength(261)).empty()) << "a tool's long path stays";
  EXPECT_TRUE(HostPath(kRefusedPath).empty()) << "refused by every mapping";
}

TEST_F(WindowsPathTest, FileServicesNeverLeaveTheDriveFolder) {
  // A file beside the root stands for anything outside it.
  testing::TempDir outside("px315-outside");
  WriteHost(outside.path() / "secret", "outside");
  std::string up = "C:\\..\\..\\..\\..\\..\\..\\..\\..\\.." + outside.path().string();
  for (char& ch : up)
    if (ch == '/') ch = '\\';
  EXPECT_FALSE(ReadWholeFile(up + "\\secret").has_value());
  EXPECT_FALSE(DeleteFile(up + "\\secret"));
  EXPECT_TRUE(std::filesystem::exists(outside.path() / "secret"));
  EXPECT_FALSE(ReadWholeFile("C:\\..\\..\\etc\\hostname").has_value());

  // A write through dots lands inside the drive folder.
  ASSERT_TRUE(WriteWholeFile("C:\\a\\..\\..\\..\\x.bin", Bytes("in")));
  EXPECT_TRUE(std::filesystem::exists(root() / "c" / "x.bin"));
  EXPECT_FALSE(std::filesystem::exists(root() / "x.bin"));
  EXPECT_FALSE(std::filesystem::exists(root().parent_path() / "x.bin"));

  // Nothing reaches the registry or the object table beside the drive.
  EXPECT_FALSE(FileExists("C:\\Windows\\..\\..\\registry\\HKLM.hive"));
  EXPECT_FALSE(FolderExists("C:\\..\\kernel"));
  EXPECT_TRUE(FolderExists("C:\\..\\Windows")) << "C:\\.. is C:\\";

  // Devices are never made as files.
  EXPECT_FALSE(WriteWholeFile("C:\\NUL", Bytes("x")));
  EXPECT_FALSE(FileHandle("C:\\ProgramData\\CON", FileHandle::Mode::CreateAlways).is_open());
  EXPECT_FALSE(CreateFolders("C:\\ProgramData\\LPT1\\x"));
  EXPECT_TRUE(std::filesystem::is_empty(root() / "c" / "ProgramData"));
}

TEST_F(WindowsPathTest, LinksBelowTheDriveFolderStayInside) {
  testing::TempDir outside("px315-outside");
  WriteHost(outside.path() / "secret", "outside");
  const std::filesystem::path c = root() / "c";
  std::filesystem::create_directory_symlink(outside.path(), c / "out");
  std::filesystem::create_symlink(outside.path() / "secret", c / "secret.lnk");
  std::filesystem::create_symlink(outside.path() / "new", c / "dangling");
  std::filesystem::create_directory_symlink("../../..", c / "Windows" / "up");
  std::filesystem::create_directory_symlink("System32", c / "Windows" / "sys");
  std::filesystem::create_directory_symlink(c / "ProgramData", c / "data");

  for (const char* refused : {"C:\\out\\secret", "C:\\secret.lnk", "C:\\dangling", "C:\\Windows\\up\\x",
                              "C:\\OUT\\secret"})
    EXPECT_EQ(HostPath(refused), std::filesystem::path()) << refused;
  EXPECT_FALSE(ReadWholeFile("C:\\out\\secret").has_value());
  EXPECT_FALSE(ReadWholeFile("C:\\secret.lnk").has_value());
  EXPECT_FALSE(WriteWholeFile("C:\\dangling", Bytes("x")));
  EXPECT_FALSE(WriteWholeFile("C:\\out\\planted", Bytes("x")));
  EXPECT_FALSE(DeleteFile("C:\\out\\secret"));
  EXPECT_FALSE(std::filesystem::exists(outside.path() / "new"));
  EXPECT_FALSE(std::filesystem::exists(outside.path() / "planted"));
  EXPECT_TRUE(std::filesystem::exists(outside.path() / "secret"));

  // Links that stay inside the drive folder are followed.
  EXPECT_EQ(HostPath("C:\\Windows\\sys\\x.dll"), c / "Windows" / "System32" / "x.dll");
  EXPECT_EQ(HostPath("C:\\data\\Quorvex"), c / "ProgramData" / "Quorvex");
  ASSERT_TRUE(WriteWholeFile("C:\\data\\inside.bin", Bytes("in")));
  EXPECT_TRUE(std::filesystem::exists(c / "ProgramData" / "inside.bin"));
}

TEST_F(WindowsPathTest, LibrariesLoadOnlyFromInsideTheDrive) {
  // "C:\..\..\..\folder" is "C:\folder", not a folder of the host.
  const std::filesystem::path hostFolder = std::filesystem::path(root()).parent_path();
  std::string escaped = "C:";
  for (int i = 0; i < 12; ++i) escaped += "\\..";
  escaped += hostFolder.string();
  for (char& ch : escaped)
    if (ch == '/') ch = '\\';
  EXPECT_FALSE(LoadLibraryFrom(escaped, "PxProbe.dll").loaded());
  EXPECT_FALSE(LoadLibraryFrom("\\\\server\\share", "PxProbe.dll").loaded());
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

class HostToWindowsPathTest : public testing::PlatformTest {};

TEST_F(HostToWindowsPathTest, AHostPathInADriveFolderReadsAsADrivePath) {
  ASSERT_TRUE(CreateFolders("C:\\Jobs\\Front"));
  const struct {
    std::filesystem::path host;
    std::string windows;
  } cases[] = {
      {root() / "c", "C:\\"},
      {root() / "c/Jobs/Front", "C:\\Jobs\\Front"},
      {root() / "c/Jobs/./Front/../Front/shirt.vlp", "C:\\Jobs\\Front\\shirt.vlp"},
      {root() / "e/Stick", "E:\\Stick"},
      {root() / "registry", (root() / "registry").string()},  // not a drive folder
      {"/tmp/elsewhere", "/tmp/elsewhere"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowsPathOf(c.host), c.windows) << c.host;
}

}  // namespace
}  // namespace platform
