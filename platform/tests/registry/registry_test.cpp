// The registry: typed values, case, errors told apart, hive files, several processes.
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/faults.h"
#include "platform/base/identity.h"
#include "platform/files/system_root.h"
#include "platform/testing/helper_process.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/private_namespaces.h"

namespace platform {
namespace {

// Drives the registry through its public calls and checks both the statuses they return and the
// text file that holds the data. Many tests go round the calls: they write a hive by hand and then
// query it, or compare the file's bytes before and after a refused write. The locking and disk
// tests run helper processes, which report to the parent by a line of output or an exit code. A
// write in progress lives in a separate file beside the hive, and the kill test relies on that.
constexpr const char* kToolsKey = "SOFTWARE\\Quorvex\\PX-315 Tools";

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RegistryTest : public testing::PlatformTest {
 protected:
  // The machine root's hive as a host path, for tests that read or replace the file without going
  // through the registry calls.
  std::filesystem::path Hklm() const { return root() / "registry" / "HKLM.hive"; }
};

TEST_F(RegistryTest, TypedValuesRoundTripIgnoringCase) {
  ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", 7), RegistryStatus::Ok);
  // The text holds a non-ASCII letter, quotes, backslashes and a line break, each of which must
  // survive the hive's line-based quoted form.
  ASSERT_EQ(SetRegistryText(RegistryRoot::LocalMachine, kToolsKey, "Path", u"C:\\Program Files\\Qu\u00f6rvex \"x\"\n"),
            RegistryStatus::Ok);
  const std::uint8_t bytes[] = {0, 1, 0xff};
  ASSERT_EQ(SetRegistryValue(RegistryRoot::LocalMachine, kToolsKey, "Blob", RegistryValue::FromBinary(bytes)),
            RegistryStatus::Ok);

  std::uint32_t n = 0;
  // Case, a trailing backslash and the 32-bit view make no difference: the lookup still reaches
  // the value written above.
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, "software\\QUORVEX\\px-315 tools\\", "setuplangid", n,
                               RegistryView::Bits32),
            RegistryStatus::Ok);
  EXPECT_EQ(n, 7u);
  std::u16string text;
  EXPECT_EQ(QueryRegistryText(RegistryRoot::LocalMachine, kToolsKey, "PATH", text), RegistryStatus::Ok);
  EXPECT_EQ(text, u"C:\\Program Files\\Qu\u00f6rvex \"x\"\n");
  RegistryValue blob;
  EXPECT_EQ(QueryRegistryValue(RegistryRoot::LocalMachine, kToolsKey, "blob", blob), RegistryStatus::Ok);
  EXPECT_EQ(blob.type, RegistryType::Binary);
  EXPECT_EQ(blob.data, std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes)));

  // Overwriting keeps the name's first spelling; the key path keeps its case.
  ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SETUPLANGID", 10), RegistryStatus::Ok);
  // The names come back in alphabetical order, not in the order of writing, which was SetupLangID,
  // Path, Blob.
  std::vector<std::string> names;
  ASSERT_EQ(ListRegistryValues(RegistryRoot::LocalMachine, kToolsKey, names), RegistryStatus::Ok);
  EXPECT_EQ(names, (std::vector<std::string>{"Blob", "Path", "SetupLangID"}));
  std::vector<std::string> subkeys;
  ASSERT_EQ(ListRegistrySubkeys(RegistryRoot::LocalMachine, "software\\quorvex", subkeys), RegistryStatus::Ok);
  EXPECT_EQ(subkeys, std::vector<std::string>{"PX-315 Tools"});
}

TEST_F(RegistryTest, MissingKeyMissingValueAndWrongTypeAreToldApart) {
  ASSERT_EQ(SetRegistryText(RegistryRoot::LocalMachine, kToolsKey, "AsText", u"7"), RegistryStatus::Ok);
  ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "AsNumber", 7), RegistryStatus::Ok);
  // A dword needs four bytes. The write takes these three as given, and the mismatch shows up only
  // on a typed read, as WrongType.
  const std::uint8_t three[] = {7, 0, 0};
  ASSERT_EQ(SetRegistryValue(RegistryRoot::LocalMachine, kToolsKey, "ShortDword",
                             RegistryValue{RegistryType::Dword, {three, three + 3}}),
            RegistryStatus::Ok);
  struct Case {
    const char* key;
    const char* name;
    RegistryStatus dword;
    RegistryStatus text;
  } cases[] = {
      {"SOFTWARE\\Quorvex\\PX-Tools", "SetupLangID", RegistryStatus::KeyMissing, RegistryStatus::KeyMissing},
      {kToolsKey, "SetupLangID", RegistryStatus::ValueMissing, RegistryStatus::ValueMissing},
      {kToolsKey, "AsText", RegistryStatus::WrongType, RegistryStatus::Ok},
      {kToolsKey, "AsNumber", RegistryStatus::Ok, RegistryStatus::WrongType},
      {kToolsKey, "ShortDword", RegistryStatus::WrongType, RegistryStatus::WrongType},
      {"SOFTWARE\\\\Quorvex", "x", RegistryStatus::InvalidName, RegistryStatus::InvalidName},
      {"SOFTWARE\\Quo\nrvex", "x", RegistryStatus::InvalidName, RegistryStatus::InvalidName},
  };
  // Each row is read both as a number and as a text. A doubled backslash makes an empty key
  // component and a line break can't stand in a key's name, so those rows fail on the name and not
  // as missing keys.
  for (const Case& c : cases) {
    std::uint32_t n = 0;
    std::u16string s;
    EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, c.key, c.name, n), c.dword) << c.key << " " << c.name;
    EXPECT_EQ(QueryRegistryText(RegistryRoot::LocalMachine, c.key, c.name, s), c.text) << c.key << " " << c.name;
  }
  EXPECT_EQ(OpenRegistryKey(RegistryRoot::LocalMachine, "SOFTWARE\\Quorvex"), RegistryStatus::Ok);
  EXPECT_EQ(OpenRegistryKey(RegistryRoot::LocalMachine, "SOFTWARE\\Nobody"), RegistryStatus::KeyMissing);
  // 2 is the Windows code ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(RegistryStatusToError(RegistryStatus::ValueMissing), 2u);
}

TEST_F(RegistryTest, RootsAndIdentitiesSeeTheirOwnHives) {
  // The classes root is no store of its own: it leads to SOFTWARE\Classes under the machine root.
  // The empty name addresses the key's default value.
  ASSERT_EQ(SetRegistryText(RegistryRoot::ClassesRoot, ".vlp", "", u"VLPFile"), RegistryStatus::Ok);
  std::u16string text;
  EXPECT_EQ(QueryRegistryText(RegistryRoot::LocalMachine, "SOFTWARE\\Classes\\.VLP", "", text), RegistryStatus::Ok);
  EXPECT_EQ(text, u"VLPFile");

  ASSERT_EQ(SetRegistryDword(RegistryRoot::CurrentUser, "Software\\Quorvex", "Seen", 1), RegistryStatus::Ok);
  // The identity belongs to the thread, so the switch is made on a short-lived one and the test's
  // own thread still finds its value afterwards.
  std::thread([] {
    SetThreadIdentity(Identity::Spooler);
    std::uint32_t n = 0;
    EXPECT_EQ(QueryRegistryDword(RegistryRoot::CurrentUser, "Software\\Quorvex", "Seen", n), RegistryStatus::KeyMissing);
  }).join();
  std::uint32_t n = 0;
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::CurrentUser, "Software\\Quorvex", "Seen", n), RegistryStatus::Ok);
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
  ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, "A\\B\\C", "v", 1), RegistryStatus::Ok);
  // A\Bx begins with the same characters as A\B, so deleting A\B must match whole components, not
  // a text prefix.
  ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, "A\\Bx", "v", 2), RegistryStatus::Ok);
  EXPECT_EQ(DeleteRegistryValue(RegistryRoot::LocalMachine, "a\\b\\c", "V"), RegistryStatus::Ok);
  EXPECT_EQ(DeleteRegistryValue(RegistryRoot::LocalMachine, "a\\b\\c", "V"), RegistryStatus::ValueMissing);
  EXPECT_EQ(OpenRegistryKey(RegistryRoot::LocalMachine, "A\\B\\C"), RegistryStatus::Ok) << "an empty key stays";
  EXPECT_EQ(DeleteRegistryKey(RegistryRoot::LocalMachine, "a\\b"), RegistryStatus::Ok);
  EXPECT_EQ(OpenRegistryKey(RegistryRoot::LocalMachine, "A\\B\\C"), RegistryStatus::KeyMissing);
  std::uint32_t n = 0;
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, "A\\Bx", "v", n), RegistryStatus::Ok) << "a sibling stays";
  EXPECT_EQ(DeleteRegistryKey(RegistryRoot::LocalMachine, "a\\b"), RegistryStatus::KeyMissing);
  // Neither a lone backslash nor an empty path names a key below the root, so a whole root can't
  // be deleted this way.
  EXPECT_EQ(DeleteRegistryKey(RegistryRoot::LocalMachine, "\\"), RegistryStatus::InvalidName);
  EXPECT_EQ(DeleteRegistryKey(RegistryRoot::ClassesRoot, ""), RegistryStatus::InvalidName);
  EXPECT_EQ(OpenRegistryKey(RegistryRoot::LocalMachine, "A\\Bx"), RegistryStatus::Ok);
}

TEST_F(RegistryTest, HiveFileIsReadableTextAndHandEditsAreRead) {
  ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", 17), RegistryStatus::Ok);
  EXPECT_NE(ReadText(Hklm()).find("[SOFTWARE\\Quorvex\\PX-315 Tools]\n\"SetupLangID\"=dword:00000011\n"),
            std::string::npos);
  {
    // The inner block closes the stream, so the text is on disk before the first query.
    std::ofstream out(Hklm(), std::ios::binary);
    out << "PX315-REGISTRY-HIVE 1\r\n; by hand\n\n[Software\\X]\n@=text:\"d\\x01\\\\\"\n"
           "\"multi\"=hex(7):41,00,00,00\n\"empty\"=hex:\n";
  }
  std::u16string text;
  EXPECT_EQ(QueryRegistryText(RegistryRoot::LocalMachine, "SOFTWARE\\x", "", text), RegistryStatus::Ok);
  EXPECT_EQ(text, u"d\x01\\");
  RegistryValue v;
  ASSERT_EQ(QueryRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\x", "MULTI", v), RegistryStatus::Ok);
  EXPECT_EQ(v.type, RegistryType::MultiText);
  EXPECT_EQ(v.data.size(), 4u);
  ASSERT_EQ(QueryRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\x", "empty", v), RegistryStatus::Ok);
  EXPECT_TRUE(v.data.empty());
}

TEST_F(RegistryTest, CorruptHivesAreReportedAndLeftAlone) {
  // Each text breaks one rule of the format. The \x00 case spells its escape as four plain
  // characters, so the C string isn't cut short there.
  const char* bad[] = {
      "not a hive\n",
      "PX315-REGISTRY-HIVE 1\n\"v\"=dword:00000001\n",          // value before any key
      "PX315-REGISTRY-HIVE 1\n[K\n",                             // unclosed key
      "PX315-REGISTRY-HIVE 1\n[K]\n\"v=dword:00000001\n",        // unclosed name
      "PX315-REGISTRY-HIVE 1\n[K]\n\"v\"=dword:0001\n",          // short number
      "PX315-REGISTRY-HIVE 1\n[K]\n\"v\"=hex:0,1\n",             // bad byte
      "PX315-REGISTRY-HIVE 1\n[K]\n\"v\"=hex:01,\n",             // trailing comma
      "PX315-REGISTRY-HIVE 1\n[K]\n\"v\"=hex(99999999999):01\n", // type out of range
      "PX315-REGISTRY-HIVE 1\n[K]\n\"v\"=text:\"\\x4\"\n",       // cut escape
      "PX315-REGISTRY-HIVE 1\n[K]\n\"v\"=text:\"\xff\"\n",       // not UTF-8
      "PX315-REGISTRY-HIVE 1\n[K]\n\"v\"=text:\"a\\x00b\"\n",    // NUL inside a text
      "PX315-REGISTRY-HIVE 1\n[K\\\\L]\n",                       // empty component
      "PX315-REGISTRY-HIVE 1\n[K]\n\"v\"=float:1\n",             // unknown type
  };
  for (const char* text : bad) {
    { std::ofstream(Hklm(), std::ios::binary) << text; }
    std::uint32_t n = 0;
    EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, "K", "v", n), RegistryStatus::Corrupt) << text;
    // A write meets the same damage as a read and stops; writing on would lose whatever else the
    // file holds.
    EXPECT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, "K", "w", 1), RegistryStatus::Corrupt) << text;
    EXPECT_EQ(ReadText(Hklm()), text) << "a writer never replaces a hive it cannot read";
  }
}

TEST_F(RegistryTest, InjectedFaultsDenyAccess) {
  ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", 7), RegistryStatus::Ok);
  // The text narrows the fault to key paths that contain it, so the query for SOFTWARE\Other below
  // gets its normal answer.
  InjectFault(Fault::RegistryRead, "PX-315 Tools");
  std::uint32_t n = 0;
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", n), RegistryStatus::AccessDenied);
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Other", "x", n), RegistryStatus::KeyMissing);
  ClearFaults();
  // Here the text spans the end of the key path and the value's name, joined by a backslash.
  InjectFault(Fault::RegistryValueMissing, "Tools\\SetupLangID");
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", n), RegistryStatus::ValueMissing);
  InjectFault(Fault::RegistryWrite);
  EXPECT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Other", "x", 1), RegistryStatus::AccessDenied);
  ClearFaults();
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", n), RegistryStatus::Ok);
}

// Sets `count` values "<prefix>-<i>" under one key, each its own write.
PX_TEST_HELPER(RegistryWriter) {
  // Arguments: the prefix and the count. The first failed write ends the helper with 1, which the
  // parent sees from Wait.
  const std::string prefix = args.at(0);
  const int count = std::stoi(args.at(1));
  for (int i = 0; i < count; ++i)
    if (SetRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", prefix + "-" + std::to_string(i),
                         static_cast<std::uint32_t>(i)) != RegistryStatus::Ok)
      return 1;
  return 0;
}

// Starts a write and stops halfway with the hive's lock held.
PX_TEST_HELPER(RegistryHangingWriter) {
  // The fault is set in this process only, so the parent's own writes don't hang. The line is said
  // before the write starts, so it tells the parent that the write is near, not that it is
  // halfway.
  InjectFault(Fault::RegistryWriterHang);
  testing::HelperSay("writing");
  SetRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", "Lost", 1);
  return 1;  // never reached
}

TEST_F(RegistryTest, WritersInSeveralProcessesLoseNothing) {
  constexpr int kWriters = 3, kValues = 40;
  std::vector<std::unique_ptr<testing::ChildProcess>> children;
  // The children run while the parent writes, so four processes compete for the one hive, and a
  // write based on an old copy would drop another's value.
  for (int w = 0; w < kWriters; ++w)
    children.push_back(std::make_unique<testing::ChildProcess>(
        "RegistryWriter", testing::HelperArgs{"w" + std::to_string(w), std::to_string(kValues)}));
  for (int i = 0; i < kValues; ++i)
    ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", "parent-" + std::to_string(i), 1),
              RegistryStatus::Ok);
  for (auto& child : children) EXPECT_EQ(child->Wait(30000), 0);
  std::vector<std::string> names;
  ASSERT_EQ(ListRegistryValues(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", names), RegistryStatus::Ok);
  // Prefixes keep the names apart, so no write replaces another: (3 + 1) * 40 = 160 values.
  EXPECT_EQ(names.size(), static_cast<std::size_t>((kWriters + 1) * kValues));
  std::uint32_t n = 0;
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", "w2-39", n), RegistryStatus::Ok);
  EXPECT_EQ(n, 39u);
}

TEST_F(RegistryTest, AWriterKilledMidWriteLosesNothingAndFreesTheLock) {
  ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", "Kept", 5), RegistryStatus::Ok);
  const std::string before = ReadText(Hklm());
  testing::ChildProcess writer("RegistryHangingWriter");
  ASSERT_EQ(writer.ReadLine(10000), "writing");
  // An unfinished write goes to a file beside the hive, named after the writer's process id.
  const std::filesystem::path unfinished = Hklm().string() + ".new-" + std::to_string(writer.pid());
  // The writer has spoken but may not have opened its file yet, so the parent polls for it, for at
  // least 5 s before giving up.
  for (int i = 0; i < 5000 && !std::filesystem::exists(unfinished); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(std::filesystem::exists(unfinished)) << "the writer is halfway";

  // Readers go on; another writer waits for the lock and gives up in time.
  std::uint32_t n = 0;
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", "Kept", n), RegistryStatus::Ok);
  // Shortened so that the refused write below returns after about 100 ms.
  SetRegistryLockTimeoutMs(100);
  EXPECT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", "Other", 6), RegistryStatus::Busy);

  writer.Kill();
  // Checked before any further write, so it shows that the killed writer itself left the hive
  // untouched.
  EXPECT_EQ(ReadText(Hklm()), before);
  ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", "Other", 6), RegistryStatus::Ok);
  EXPECT_FALSE(std::filesystem::exists(unfinished)) << "the next writer removes the unfinished file";
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", "Kept", n), RegistryStatus::Ok);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, "SOFTWARE\\Shared", "Lost", n), RegistryStatus::ValueMissing);
}

TEST_F(RegistryTest, AWriteThatWouldOverfillTheHiveIsRefused) {
  // Every byte of a binary value takes three in the hive's text: five values
  // of the largest size fit, a sixth would pass the hive's limit.
  const std::vector<std::uint8_t> large(kMaxRegistryValueBytes, 0xA5);
  std::string hive = "PX315-REGISTRY-HIVE 1\n[SOFTWARE\\Quorvex\\PX-315 Tools]\n";
  for (int i = 0; i < 5; ++i) {
    hive += "\"Blob" + std::to_string(i) + "\"=hex:a5";
    // Adds three commas for each byte after the first, then the loop overwrites the second and
    // third of each group. For three bytes, a5,,,,,, becomes a5,a5,a5.
    hive.append(3 * (large.size() - 1), ',');
    for (std::size_t k = hive.size() - 3 * (large.size() - 1); k < hive.size(); k += 3) hive.replace(k + 1, 2, "a5");
    hive += '\n';
  }
  std::ofstream(Hklm(), std::ios::binary) << hive;
  // Holds the premise: if the limits change so that five values no longer fit, the test stops
  // here.
  ASSERT_LT(hive.size(), kMaxRegistryHiveBytes);

  const RegistryValue value = RegistryValue::FromBinary(large);
  EXPECT_EQ(SetRegistryValue(RegistryRoot::LocalMachine, kToolsKey, "Blob5", value), RegistryStatus::HiveFull);
  // 1450 is the Windows code ERROR_NO_SYSTEM_RESOURCES.
  EXPECT_EQ(RegistryStatusToError(RegistryStatus::HiveFull), 1450u);
  EXPECT_STREQ(RegistryStatusName(RegistryStatus::HiveFull), "hive full");
  EXPECT_TRUE(ReadText(Hklm()) == hive) << "the hive is left as it was";

  // The hive stays usable: reads, and deletes that make room.
  RegistryValue read;
  EXPECT_EQ(QueryRegistryValue(RegistryRoot::LocalMachine, kToolsKey, "Blob4", read), RegistryStatus::Ok);
  EXPECT_TRUE(read.data == large);
  // Dropping Blob0 leaves four large values, so the write refused above now becomes the fifth and
  // fits.
  EXPECT_EQ(DeleteRegistryValue(RegistryRoot::LocalMachine, kToolsKey, "Blob0"), RegistryStatus::Ok);
  EXPECT_EQ(SetRegistryValue(RegistryRoot::LocalMachine, kToolsKey, "Blob5", value), RegistryStatus::Ok);
  EXPECT_EQ(QueryRegistryValue(RegistryRoot::LocalMachine, kToolsKey, "Blob5", read), RegistryStatus::Ok);
}

// Every parent of a key is a key with a line of its own in the hive's file:
// a key 6000 levels deep (12 KB of text) stands for about 36 MB of key
// lines. A hive file that holds one reads as corrupt before it takes that
// memory, and such a key is never made.
TEST_F(RegistryTest, KeysWhoseParentsWouldOverfillTheHiveAreRefused) {
  std::string deep = "K";
  for (int i = 1; i < 6000; ++i) deep += "\\K";
  const std::string text = "PX315-REGISTRY-HIVE 1\n[" + deep + "]\n\"v\"=dword:00000001\n";
  { std::ofstream(Hklm(), std::ios::binary) << text; }
  std::uint32_t n = 0;
  // The query asks for the top key only, yet the whole file is refused.
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, "K", "v", n), RegistryStatus::Corrupt);
  EXPECT_EQ(ReadText(Hklm()), text);

  // The refused hive has to go first: writes to a corrupt hive fail, as the next one would.
  std::filesystem::remove(Hklm());
  ASSERT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", 7), RegistryStatus::Ok);
  const std::string before = ReadText(Hklm());
  EXPECT_EQ(CreateRegistryKey(RegistryRoot::LocalMachine, deep), RegistryStatus::HiveFull);
  EXPECT_EQ(SetRegistryDword(RegistryRoot::LocalMachine, deep, "v", 1), RegistryStatus::HiveFull);
  EXPECT_EQ(ReadText(Hklm()), before);
  EXPECT_EQ(QueryRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", n), RegistryStatus::Ok);
}

// Sets a small value, then a large one on a registry folder of 256 KiB.
PX_TEST_HELPER(RegistryOnAFullDisk) {
  const std::filesystem::path folder = SystemRoot() / "registry";
  // The private namespace comes first, so the small file system covers the registry folder for
  // this process alone. Where either step fails the helper says so and exits with 0, and the
  // parent skips.
  if (!testing::EnterPrivateMountNamespace() || !testing::MountSmallFileSystem(folder, 256 << 10)) {
    testing::HelperSay("unsupported");
    return 0;
  }
  const RegistryStatus small = SetRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", 7);
  // 204,800 bytes at three characters each come to about 600 KiB of hive text, well past the 256
  // KiB available.
  const std::vector<std::uint8_t> large(200 << 10, 1);
  const RegistryStatus full =
      SetRegistryValue(RegistryRoot::LocalMachine, kToolsKey, "Blob", RegistryValue::FromBinary(large));
  std::uint32_t kept = 0;
  const RegistryStatus read = QueryRegistryDword(RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", kept);
  // A partial file left by the failed write would raise this count above two.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  testing::HelperSay(std::string(RegistryStatusName(small)) + "; " + RegistryStatusName(full) + " " +
                     std::to_string(RegistryStatusToError(full)) + "; " + RegistryStatusName(read) + " " +
                     std::to_string(kept) + "; files " + std::to_string(files));
  return 0;
}

TEST_F(RegistryTest, AFullDiskIsReportedAsAFullDisk) {
  testing::ChildProcess helper("RegistryOnAFullDisk");
  const auto said = helper.ReadLine(10000);
  if (said == "unsupported") GTEST_SKIP() << "no private mount namespace here";
  // 112 is the Windows code ERROR_DISK_FULL; ok 7 shows that the earlier value outlived the failed
  // write.
  EXPECT_EQ(said, "ok; disk full 112; ok 7; files 2") << "the hive and its lock file, nothing half-written";
  EXPECT_EQ(helper.Wait(10000), 0);
}

}  // namespace
}  // namespace platform
