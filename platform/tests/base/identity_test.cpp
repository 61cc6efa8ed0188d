// Identities of threads, the files they create, and temporary files.
#include "platform/base/identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

#include "platform/base/faults.h"
#include "platform/files/file_handle.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/files/windows_path.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

// Checks which identity a thread acts under, which one a created file is recorded for, and how
// temporary files are named and removed. The fixture gives each test its own root and resets
// identities, so tests may change them freely. Known folders serve as a visible sign of the
// identity, because their paths differ between the spooler and the logged-on user.
class IdentityTest : public testing::PlatformTest {};

constexpr const char* kSpoolerLocal = "C:\\Windows\\System32\\config\\systemprofile\\AppData\\Local";
constexpr const char* kUserLocal = "C:\\Users\\User\\AppData\\Local";

TEST_F(IdentityTest, AThreadSavesRevertsAndRestoresItsIdentity) {
  SetProcessIdentity(Identity::Spooler);
  EXPECT_EQ(KnownFolderPath(KnownFolder::LocalAppData), kSpoolerLocal);
  SetThreadIdentity(Identity::LoggedOnUser);  // the rendering thread runs as the printing user
  EXPECT_EQ(KnownFolderPath(KnownFolder::LocalAppData), kUserLocal);

  // The saved token must bring back the user after the thread has fallen back to the process
  // identity.
  const ThreadIdentityToken saved = SaveThreadIdentity();
  RevertToProcessIdentity();
  EXPECT_EQ(ThreadIdentity(), Identity::Spooler);
  EXPECT_EQ(KnownFolderPath(KnownFolder::LocalAppData), kSpoolerLocal);
  RestoreThreadIdentity(saved);
  EXPECT_EQ(ThreadIdentity(), Identity::LoggedOnUser);

  {
    // The same round trip as save, revert and restore, tied to a block.
    ScopedProcessIdentity asProcess;
    EXPECT_EQ(ThreadIdentity(), Identity::Spooler);
  }
  EXPECT_EQ(ThreadIdentity(), Identity::LoggedOnUser);

  // A thread that was not impersonating goes back to following the process.
  RevertToProcessIdentity();
  // Saved while the thread has no identity of its own, so restoring it must remove the one set
  // next, not merely set another.
  const ThreadIdentityToken plain = SaveThreadIdentity();
  SetThreadIdentity(Identity::LoggedOnUser);
  RestoreThreadIdentity(plain);
  // This value alone proves little, since a thread still fixed to the user would pass too. The
  // switch back to the spooler below shows that the thread follows the process.
  SetProcessIdentity(Identity::LoggedOnUser);
  EXPECT_EQ(ThreadIdentity(), Identity::LoggedOnUser);
  SetProcessIdentity(Identity::Spooler);
  EXPECT_EQ(ThreadIdentity(), Identity::Spooler);
}

TEST_F(IdentityTest, FilesRecordTheIdentityThatCreatedThem) {
  SetProcessIdentity(Identity::Spooler);
  // The thread's identity, not that of the process, decides the creator of the first file.
  SetThreadIdentity(Identity::LoggedOnUser);
  const std::uint8_t bytes[] = {1};
  ASSERT_TRUE(WriteWholeFile("C:\\user.bin", bytes));
  {
    // Drops the thread's identity for the block, so the two files under Windows belong to the
    // spooler.
    ScopedProcessIdentity asSpooler;
    ASSERT_TRUE(WriteWholeFile("C:\\Windows\\pxdata.pxd", bytes));
    FileHandle handle("C:\\Windows\\handle.bin", FileHandle::Mode::CreateAlways);
    ASSERT_TRUE(handle.is_open());
    ASSERT_TRUE(AppendToFile("C:\\user.bin", bytes)) << "appending does not make a creator";
  }
  EXPECT_EQ(FileCreator("C:\\user.bin"), Identity::LoggedOnUser);
  // Written in other case than at creation: the record is found regardless of case, as the file
  // is.
  EXPECT_EQ(FileCreator("c:\\windows\\PXDATA.pxd"), Identity::Spooler);
  EXPECT_EQ(FileCreator("C:\\Windows\\handle.bin"), Identity::Spooler);
  // Outside the block the thread is the user again, and writing the file whole makes it the
  // creator.
  ASSERT_TRUE(WriteWholeFile("C:\\Windows\\pxdata.pxd", bytes));
  EXPECT_EQ(FileCreator("C:\\Windows\\pxdata.pxd"), Identity::LoggedOnUser) << "overwritten whole";
  ASSERT_TRUE(DeleteFile("C:\\Windows\\pxdata.pxd"));
  EXPECT_FALSE(FileCreator("C:\\Windows\\pxdata.pxd").has_value());

  // A host path outside the system root can be written, but gets no creator record.
  testing::TempDir outside;
  const std::string host = (outside.path() / "host.bin").string();
  ASSERT_TRUE(WriteWholeFile(host, bytes));
  EXPECT_FALSE(FileCreator(host).has_value());
  EXPECT_FALSE(std::filesystem::exists(root() / "c" / "creators")) << "records stay out of the drive";
}

TEST_F(IdentityTest, TemporaryFilesAreUniqueAndCreatedAtOnce) {
  const std::string folder = KnownFolderPath(KnownFolder::LocalAppData) + "\\Quorvex";
  ASSERT_TRUE(CreateFolders(folder));
  // The folder, "\\KQV", one to four upper-case hexadecimal digits, ".tmp".
  const auto wellFormed = [&folder](const std::string& path) {
    const std::string head = folder + "\\KQV";
    if (!path.starts_with(head) || !path.ends_with(".tmp")) return false;
    // Cuts out what lies between the head and the four characters of ".tmp": for "\\KQV1A.tmp"
    // that is "1A".
    const std::string digits = path.substr(head.size(), path.size() - head.size() - 4);
    return !digits.empty() && digits.size() <= 4 &&
           digits.find_first_not_of("0123456789ABCDEF") == std::string::npos;
  };
  std::set<std::string> names;
  std::vector<TempFile> files;  // alive, so that no name is free again
  for (int i = 0; i < 100; ++i) {
    // Seven letters are passed, but `wellFormed` expects just the first three in the name.
    auto file = CreateTempFile(folder, "KQVtemp");
    ASSERT_TRUE(file.has_value());
    const std::string& path = file->path();
    EXPECT_TRUE(wellFormed(path)) << path;
    // The file must already exist, with no bytes, when the call returns.
    EXPECT_EQ(ReadWholeFile(path), std::vector<std::uint8_t>{}) << "made empty";
    names.insert(path);
    files.push_back(std::move(*file));
  }
  EXPECT_EQ(names.size(), 100u);
  EXPECT_EQ(FileCreator(*names.begin()), Identity::LoggedOnUser);

  // Four threads draw from the same folder at once. Each fills its own list, so the lists need no
  // lock, and they are read after the join.
  std::vector<TempFile> fromThreads[4];
  std::vector<std::thread> threads;
  for (auto& list : fromThreads)
    threads.emplace_back([&list, &folder] {
      for (int i = 0; i < 50; ++i)
        if (auto file = CreateTempFile(folder, "KQV")) list.push_back(std::move(*file));
    });
  for (auto& t : threads) t.join();
  for (const auto& list : fromThreads) {
    EXPECT_EQ(list.size(), 50u);
    for (const TempFile& file : list) names.insert(file.path());
  }
  // 100 from the loop and 4 times 50 from the threads; a name given out twice would make the set
  // smaller.
  EXPECT_EQ(names.size(), 300u);
  // Each goes with its owner, unless kept.
  const std::string kept = files[0].Keep();
  files.clear();
  for (auto& list : fromThreads) list.clear();
  EXPECT_TRUE(FileExists(kept));
  // Counts on the host, where a leftover file would show up.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(HostPath(folder)), {}), 1);
  // The set is sorted and the kept name may come first; the last name then stands in for a deleted
  // file.
  const std::string& gone = *names.begin() == kept ? *names.rbegin() : *names.begin();
  EXPECT_FALSE(FileCreator(gone).has_value()) << "its creator's record goes with it";

  // A missing folder is not created on the way.
  EXPECT_FALSE(CreateTempFile(folder + "\\missing", "KQV").has_value());
  // The injected fault makes creation fail in a folder that worked before; the fixture clears it
  // afterwards.
  InjectFault(Fault::TempFileCreate, "Quorvex");
  EXPECT_FALSE(CreateTempFile(folder, "KQV").has_value());
}

// The name becomes part of folder paths, so values with separators, dots that climb, colons,
// control characters or nothing but blanks fall back to "User". An inner space is allowed, as in
// "Anna Berg".
TEST_F(IdentityTest, UserNamesWithSeparatorsAreNoIdentity) {
  struct Case {
    const char* value;
    const char* name;
  } cases[] = {
      {"Anna", "Anna"},
      {"Anna Berg", "Anna Berg"},
      {"..", "User"},
      {"..\\..\\Windows", "User"},
      {"../../../etc", "User"},
      {"a/b", "User"},
      {"a:b", "User"},
      {"  ", "User"},
      {"a\tb", "User"},
  };
  for (const Case& k : cases) {
    ::setenv("PX315_USER", k.value, 1);
    // Set and read again in each round, so the name must not be remembered from an earlier call.
    EXPECT_EQ(LoggedOnUserName(), k.name) << k.value;
  }
  ::setenv("PX315_USER", "..\\..\\..", 1);
  // Shows the fallback reaching a real path: the folder stays under C:\Users.
  EXPECT_EQ(KnownFolderPath(KnownFolder::Documents), "C:\\Users\\User\\Documents");
  ::unsetenv("PX315_USER");
}

}  // namespace
}  // namespace platform
