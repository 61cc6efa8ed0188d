// Writes seeds for the platform's text-reader fuzz target, made by the
// system itself: hives as the registry writes them (every kind of value,
// names that need escapes, keys of several roots), and the string tables
// named on the command line.
//
// Usage: platform_fuzz_seeds OUTPUT_FOLDER [STRING_TABLE_FILE...]
// A seed's first byte picks the reader (0 hive, 1 string table). The
// registry is written in a scratch system root.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/files/system_root.h"
#include "platform/testing/fuzz_scratch.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryStatus;
using platform::RegistryType;
using platform::RegistryValue;

// Sets values of every kind the way the installer, the driver and the tools
// do; false when the registry refused one.
bool FillHives() {
  // The key path is spelled with single backslashes once the C++ escapes are read. No call creates
  // this key beforehand: the first set call below names it directly.
  const char* tools = "SOFTWARE\\Quorvex\\PX-315 Tools";
  // The bytes take in both ends of the range and both sides of the sign bit (0x7F, 0x80), for the
  // binary value "Blob".
  const std::uint8_t bytes[] = {0, 1, 0x7F, 0x80, 0xFF};
  RegistryValue expand = RegistryValue::FromText(u"%SystemRoot%\\System32");
  // Only the type changes. The data keeps %SystemRoot% as written, so the hive holds the
  // unexpanded text.
  expand.type = RegistryType::ExpandText;
  RegistryValue multi = RegistryValue::FromText(u"one");
  // Registry text is UTF-16 with the low byte first, so these eight bytes are "two" (three units)
  // and one zero unit that ends it.
  multi.data.insert(multi.data.end(), {'t', 0, 'w', 0, 'o', 0, 0, 0});
  multi.type = RegistryType::MultiText;
  // The type is a cast number, not a named enumerator, so the seed also holds a type given by
  // number alone.
  const RegistryValue other{static_cast<RegistryType>(11), {1, 2, 3, 4, 5, 6, 7, 8}};
  // The list is evaluated in order and in full before any status is looked at, so one refusal does
  // not keep the later values out. An empty value name sets the key's default value, and the
  // Printers key is made without a value.
  const RegistryStatus results[] = {
      platform::SetRegistryDword(RegistryRoot::LocalMachine, tools, "SetupLangID", 1031),
      platform::SetRegistryText(RegistryRoot::LocalMachine, tools, "Path",
                                u"C:\\Program Files\\Qu\u00f6rvex \"PX\"\n\t\u65e5\u672c"),
      platform::SetRegistryText(RegistryRoot::LocalMachine, tools, "", u"default"),
      platform::SetRegistryValue(RegistryRoot::LocalMachine, tools, "Blob", RegistryValue::FromBinary(bytes)),
      platform::SetRegistryValue(RegistryRoot::LocalMachine, tools, "Empty", RegistryValue::FromBinary({})),
      platform::SetRegistryValue(RegistryRoot::LocalMachine, tools, "Expand", expand),
      platform::SetRegistryValue(RegistryRoot::LocalMachine, tools, "Multi", multi),
      platform::SetRegistryValue(RegistryRoot::LocalMachine, tools, "Qword", other),
      platform::SetRegistryDword(RegistryRoot::LocalMachine, tools, "name \"quoted\" \\ back\ttab", 7),
      platform::CreateRegistryKey(RegistryRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers"),
      platform::SetRegistryText(RegistryRoot::ClassesRoot, ".vlp", "", u"VLPFile"),
      platform::SetRegistryText(RegistryRoot::ClassesRoot, "VLPFile\\shell\\open\\command", "", u"pxfv.exe \"%1\""),
      platform::SetRegistryDword(RegistryRoot::CurrentUser, "Software\\Quorvex\\PX-315", "Language", 1041),
  };
  bool ok = true;
  // Each refusal is reported, not just the first.
  for (const RegistryStatus status : results)
    if (status != RegistryStatus::Ok) {
      std::fprintf(stderr, "platform_fuzz_seeds: the registry refused a value: %s\n",
                   platform::RegistryStatusName(status));
      ok = false;
    }
  return ok;
}

// The reader byte goes in front of the file's bytes. For the target, 0 means a hive with choice 0,
// which erases the root (0 % (keys + 1) = 0), and 1 means a string table read without asking for
// the error, as 1 & 2 is 0. An empty file still gives a one-byte seed, which the target accepts.
bool WriteSeed(const std::filesystem::path& path, std::uint8_t reader, const std::vector<std::uint8_t>& text) {
  std::vector<std::uint8_t> bytes{reader};
  bytes.insert(bytes.end(), text.begin(), text.end());
  if (platform::WriteWholeFile(path.string(), bytes)) return true;
  std::fprintf(stderr, "platform_fuzz_seeds: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("usage: platform_fuzz_seeds OUTPUT_FOLDER [STRING_TABLE_FILE...]\n");
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: platform_fuzz_seeds OUTPUT_FOLDER [STRING_TABLE_FILE...]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  // This must come before FillHives and SystemRoot, so that the values land in the scratch root
  // and the hives are looked for there.
  if (!platform::testing::UseScratchSystemRoot()) {
    std::fprintf(stderr, "platform_fuzz_seeds: cannot make a scratch system root\n");
    return 1;
  }
  const std::filesystem::path root = platform::SystemRoot();
  // A refusal does not stop the run: the hives that exist are still turned into seeds, and the
  // exit code becomes 1.
  bool ok = FillHives();
  int written = 0;
  std::error_code ec;
  // With `ec` given, a folder that cannot be opened yields an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(root / "registry", ec)) {
    if (entry.path().extension() != ".hive") continue;
    const auto text = platform::ReadWholeFile(entry.path().string());
    // `text` is tested before it is dereferenced, and `ok` stands last so that an earlier failure
    // does not skip this write. A file a.hive becomes the seed hive-a.
    ok = text && WriteSeed(out / ("hive-" + entry.path().stem().string()), 0, *text) && ok;
    ++written;
  }
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path table = argv[i];
    const auto text = platform::ReadWholeFile(table.string());
    if (!text) std::fprintf(stderr, "platform_fuzz_seeds: cannot read %s\n", table.c_str());
    // The name keeps its extension but loses its folder: lang/a.txt becomes strings-a.txt.
    ok = text && WriteSeed(out / ("strings-" + table.filename().string()), 1, *text) && ok;
    ++written;
  }
  // A run that found no hive and was given no table counts as failed.
  if (written == 0) ok = false;
  std::printf("wrote %d seeds to %s\n", written, out.c_str());
  return ok ? 0 : 1;
}
