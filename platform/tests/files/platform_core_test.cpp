// System root, Windows paths, known folders, files, clock and modules.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/time/clock.h"
#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/base/identity.h"
#include "platform/files/known_folders.h"
#include "platform/modules/module_location.h"
#include "platform/files/system_root.h"
#include "platform/testing/platform_fixture.h"
#include "platform/files/windows_path.h"

// Exercises paths, folders, files, the clock and module lookup against the fixture's root, where
// drive C: is the folder c. Files are mostly written by one function and read back by another, so
// each checks the other. Failures are provoked with InjectFault, whose fault holds for matching
// paths until it is cleared, so the order of inject, call and clear matters within a test. Thread
// identity, the clock and module folder overrides are likewise state that a test changes for the
// calls after it. PxProbeAnswer comes from the probe library that the module test looks up.
extern "C" int PxProbeAnswer();

namespace platform {
namespace {

class PlatformCoreTest : public testing::PlatformTest {};

TEST_F(PlatformCoreTest, RootHasTheDriveLayout) {
  for (const char* folder : {"c/Windows/System32", "c/Windows/INF", "c/ProgramData", "c/Program Files",
                             "c/Users/User/AppData/Local", "c/Users/User/Documents", "registry", "spooler"})
    EXPECT_TRUE(std::filesystem::is_directory(root() / folder)) << folder;
  EXPECT_EQ(SystemRoot(), root());
}

TEST_F(PlatformCoreTest, DrivePathsMapIntoTheRootIgnoringCase) {
  EXPECT_EQ(HostPath("C:\\PinDot.csv"), root() / "c" / "PinDot.csv");
  EXPECT_EQ(HostPath("c:\\windows\\pxdata.pxd"), root() / "c" / "Windows" / "pxdata.pxd");
  // PROGRAMDATA exists as ProgramData and takes that spelling; Quorvex does not exist here, so it
  // and prndata.dat stay as given. Slashes of both kinds separate the parts.
  EXPECT_EQ(HostPath("C:/PROGRAMDATA/Quorvex\\prndata.dat"), root() / "c" / "ProgramData" / "Quorvex" / "prndata.dat");
  // Without a drive letter the path is taken as the host's own: it stays outside the root, and
  // just its backslash is turned.
  EXPECT_EQ(HostPath("/tmp/data\\K315.vla"), std::filesystem::path("/tmp/data/K315.vla"));
}

TEST_F(PlatformCoreTest, KnownFoldersFollowTheThreadIdentity) {
  EXPECT_EQ(KnownFolderPath(KnownFolder::CommonAppData), "C:\\ProgramData");
  EXPECT_EQ(KnownFolderPath(KnownFolder::LocalAppData), "C:\\Users\\User\\AppData\\Local");
  // The identity belongs to the thread, so Spooler is set on a thread of its own and the test's
  // thread remains LoggedOnUser.
  std::thread([] {
    SetThreadIdentity(Identity::Spooler);
    EXPECT_EQ(KnownFolderPath(KnownFolder::LocalAppData),
              "C:\\Windows\\System32\\config\\systemprofile\\AppData\\Local");
  }).join();
  EXPECT_EQ(ThreadIdentity(), Identity::LoggedOnUser);
  EXPECT_TRUE(FolderExists(KnownFolderPath(KnownFolder::LocalAppData)));
}

TEST_F(PlatformCoreTest, FilesWriteAppendReadAndDelete) {
  const std::string path = "C:\\ProgramData\\Quorvex\\a.bin";
  ASSERT_TRUE(CreateFolders("C:\\ProgramData\\Quorvex"));
  const std::uint8_t one[] = {1, 2}, two[] = {3};
  ASSERT_TRUE(WriteWholeFile(path, one));
  ASSERT_TRUE(AppendToFile(path, two));
  EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{1, 2, 3}));
  // The file has 3 bytes and the cap is 2: the result is empty, not the first two bytes.
  EXPECT_FALSE(ReadWholeFile(path, 2).has_value()) << "larger than the cap";
  EXPECT_TRUE(DeleteFile(path));
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(ReadWholeFile(path).has_value());
}

TEST_F(PlatformCoreTest, InjectedFileFaultsMatchTheirSubject) {
  // The subject is a piece of the path: blocked.bin is stopped, open.bin is not.
  InjectFault(Fault::FileOpen, "blocked");
  const std::uint8_t b[] = {7};
  EXPECT_FALSE(WriteWholeFile("C:\\blocked.bin", b));
  EXPECT_TRUE(WriteWholeFile("C:\\open.bin", b));
  // Given no subject, the fault strikes without regard to the path, so open.bin is hit as well.
  InjectFault(Fault::FileWrite);
  EXPECT_FALSE(AppendToFile("C:\\open.bin", b));
  ClearFaults();
  EXPECT_TRUE(AppendToFile("C:\\open.bin", b));
}

// A replacement lands whole or not at all, and leaves no temporary file.
TEST_F(PlatformCoreTest, ReplacedFileHoldsTheOldOrAllOfTheNewBytes) {
  const std::string path = "C:\\ProgramData\\preview.png";
  const std::uint8_t before[] = {1, 2, 3}, after[] = {4, 5};
  ASSERT_TRUE(WriteWholeFile(path, before));
  InjectFault(Fault::FileWrite, "preview.png");
  EXPECT_FALSE(WriteWholeFile(path, after));
  EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{1, 2, 3}));
  ClearFaults();
  ASSERT_TRUE(WriteWholeFile(path, after));
  EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{4, 5}));
  EXPECT_EQ(FileCreator(path), Identity::LoggedOnUser);
  // Counts what lies in ProgramData; a temporary file left by the refused write or by the
  // completed one would make it 2.
  const auto entries = std::distance(std::filesystem::directory_iterator(root() / "c" / "ProgramData"),
                                     std::filesystem::directory_iterator());
  EXPECT_EQ(entries, 1) << "only the file itself";
  // A missing parent folder is not made on the way; CreateFolders has to be called for that.
  EXPECT_FALSE(WriteWholeFile("C:\\ProgramData\\missing folder\\x.png", after));
}

TEST_F(PlatformCoreTest, FakeClockIsFixedAndSleepsAdvanceIt) {
  clock().SetUnixSeconds(1234567890);
  EXPECT_EQ(UnixSeconds(), 1234567890);
  const auto before = TickMs();
  // Moves the tick count by 3000 and the Unix time by 3 seconds together, from 1234567890 to
  // 1234567893.
  SleepMs(3000);
  EXPECT_EQ(TickMs() - before, 3000u);
  EXPECT_EQ(UnixSeconds(), 1234567893);
}

TEST_F(PlatformCoreTest, LoadedModuleIsFoundByItsShippedName) {
  ASSERT_EQ(PxProbeAnswer(), 42);  // keeps the probe library loaded
  EXPECT_EQ(HostModuleFileName("K315ImgPrcs.dll"), "libK315ImgPrcs.so");
  // The lookup ignores case, yet the returned path ends in the name as it was asked for. That name
  // need not exist on disk: the folder is the real one, and the file in it is libPxProbe.so.
  const auto path = LoadedModulePath("pxprobe.DLL");
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(path->ends_with("/pxprobe.DLL"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(*path).parent_path() / "libPxProbe.so"));
  EXPECT_FALSE(LoadedModulePath("NotLoaded.dll").has_value());
  // The library stays loaded; the fault alone makes the lookup come back empty.
  InjectFault(Fault::ModuleMissing, "PxProbe");
  EXPECT_FALSE(LoadedModulePath("PxProbe.dll").has_value());
  // The running program by its shipped name: this test program.
  const auto program = LoadedModulePath("Platform_Tests.exe");
  ASSERT_TRUE(program.has_value());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(*program).parent_path() / "platform_tests"));
  EXPECT_FALSE(LoadedModulePath("OtherProgram.exe").has_value());
}

TEST_F(PlatformCoreTest, ModuleFolderOverride) {
  // K315ImgPrcs.dll is not loaded in this test, so the override alone supplies the folder. It is
  // found ignoring case, and the path ends in the caller's spelling.
  OverrideModuleFolder("K315ImgPrcs.dll", "/data/folder");
  EXPECT_EQ(LoadedModulePath("k315imgprcs.dll"), "/data/folder/k315imgprcs.dll");
  OverrideModuleFolder("K315ImgPrcs.dll", "");
  EXPECT_FALSE(LoadedModulePath("K315ImgPrcs.dll").has_value());
}

}  // namespace
}  // namespace platform

#include "platform/files/file_handle.h"

namespace platform {
namespace {

TEST_F(PlatformCoreTest, FileHandleReadsAndWritesPieces) {
  {
    // The inner block closes this handle before the file is opened again for reading.
    FileHandle out("C:\\piece.bin", FileHandle::Mode::CreateAlways);
    ASSERT_TRUE(out.is_open());
    const std::uint8_t a[] = {1, 2, 3}, b[] = {4};
    EXPECT_EQ(out.Write(a), 3u);
    EXPECT_EQ(out.Write(b), 1u);
  }
  FileHandle in("c:\\PIECE.bin", FileHandle::Mode::ReadExisting);
  ASSERT_TRUE(in.is_open());
  EXPECT_EQ(in.Size(), 4);
  std::uint8_t buf[3];
  // Four bytes through a buffer of three come as 3, then 1, then 0. A short read is therefore no
  // failure, and the loop of a caller ends at 0.
  EXPECT_EQ(in.Read(buf), 3u);
  EXPECT_EQ(buf[2], 3);
  EXPECT_FALSE(in.AtEnd());
  EXPECT_EQ(in.Read(buf), 1u);
  EXPECT_EQ(in.Read(buf), 0u);
  EXPECT_TRUE(in.AtEnd());
  {
    // A read that fails is no end of the file.
    FileHandle failing("C:\\piece.bin", FileHandle::Mode::ReadExisting);
    // Injected after the opening, so that the read itself fails. Read gives 0 both here and at the
    // end of a file, and AtEnd is what tells the two apart.
    InjectFault(Fault::FileRead, "piece");
    EXPECT_EQ(failing.Read(buf), 0u);
    EXPECT_FALSE(failing.AtEnd());
    ClearFault(Fault::FileRead);
  }
  EXPECT_FALSE(FileHandle("C:\\missing.bin", FileHandle::Mode::ReadExisting).is_open());
  // A failed write shows in the count of bytes taken, which is 0.
  InjectFault(Fault::FileWrite, "piece");
  FileHandle again("C:\\piece.bin", FileHandle::Mode::AppendOrCreate);
  const std::uint8_t c[] = {5};
  EXPECT_EQ(again.Write(c), 0u);
}

TEST_F(PlatformCoreTest, AReadWriteFileIsPatchedInPlace) {
  FileHandle f("C:\\chunks.bin", FileHandle::Mode::CreateReadWrite);
  ASSERT_TRUE(f.is_open());
  const std::uint8_t body[] = {1, 2, 3, 4, 5, 6}, patch[] = {9, 9};
  ASSERT_EQ(f.Write(body), 6u);
  // The write left the position at 6, the end of the file, so it must be set back to 2 to read the
  // bytes 3 and 4.
  ASSERT_TRUE(f.Seek(2));
  std::uint8_t two[2];
  ASSERT_EQ(f.Read(two), 2u);
  EXPECT_EQ(two[0], 3);
  // The read moved the position on to 4. Written from 1, the two nines cover the bytes 2 and 3,
  // and the file keeps its length of 6.
  ASSERT_TRUE(f.Seek(1));
  ASSERT_EQ(f.Write(patch), 2u);
  EXPECT_TRUE(f.Close());
  EXPECT_FALSE(f.Close()) << "nothing left to close";
  EXPECT_EQ(ReadWholeFile("C:\\chunks.bin"), (std::vector<std::uint8_t>{1, 9, 9, 4, 5, 6}));
}

TEST_F(PlatformCoreTest, AMovedFileNeverReplacesAnother) {
  const std::uint8_t a[] = {1}, b[] = {2};
  ASSERT_TRUE(WriteWholeFile("C:\\a.log", a));
  ASSERT_TRUE(WriteWholeFile("C:\\b.log", b));
  // A plain POSIX rename would replace the target; this move is refused instead, and both files
  // stay.
  EXPECT_FALSE(MoveFile("C:\\a.log", "C:\\b.log"));
  EXPECT_EQ(ReadWholeFile("C:\\b.log"), (std::vector<std::uint8_t>{2}));
  EXPECT_TRUE(FileExists("C:\\a.log"));
  ASSERT_TRUE(MoveFile("C:\\a.log", "C:\\c.log"));
  EXPECT_FALSE(FileExists("C:\\a.log"));
  EXPECT_EQ(ReadWholeFile("C:\\c.log"), (std::vector<std::uint8_t>{1}));
  // The record of who created the file has to follow it to the new name.
  EXPECT_EQ(FileCreator("C:\\c.log"), Identity::LoggedOnUser);
  EXPECT_FALSE(MoveFile("C:\\a.log", "C:\\d.log")) << "nothing to move";
  // Here the name matches the source of the move. A rename that fails must leave the file where it
  // was.
  InjectFault(Fault::FileRename, "c.log");
  EXPECT_FALSE(MoveFile("C:\\c.log", "C:\\d.log"));
  EXPECT_TRUE(FileExists("C:\\c.log"));
}

}  // namespace
}  // namespace platform
