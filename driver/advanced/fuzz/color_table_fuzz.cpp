// libFuzzer target: the transparent-colour list reader on any file, and its
// reading from beside the advanced dialog's library.
//
// The input is the file, read in a scratch system root whose ANSI code page
// is Japanese (labels are cut at character boundaries, and a lead byte
// takes two). Once per process (what differs there is not the parse): the
// list is read from the folder the library is said to be loaded from, and
// the reads when the library is not loaded and when the list is missing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "color_table.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_location.h"
#include "platform/testing/fuzz_scratch.h"

namespace {

constexpr char kModule[] = "K315AdUi.dll";

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckTable(int code, const std::vector<advanced::ColorEntry>& table) {
  Check(code == advanced::kColorTableRead || code == advanced::kColorTableNoCount);
  if (code != advanced::kColorTableRead) {
    Check(table.empty());
    return;
  }
  Check(!table.empty() && table.size() <= static_cast<std::size_t>(advanced::kMaxColorCount));
  for (const advanced::ColorEntry& entry : table)
    Check(std::memchr(entry.label, 0, sizeof entry.label) != nullptr && entry.rgb <= 0xFFFFFF);
}

void CheckFileReads() {
  if (!platform::testing::UseScratchSystemRoot() || !platform::SetAnsiCodePage(932)) return;
  const std::string folder = platform::testing::FuzzScratchFolder() + "module/";
  std::vector<advanced::ColorEntry> table(1);
  platform::OverrideModuleFolder(kModule, "");
  Check(advanced::ReadColorTable(table) == advanced::kColorTableNotOpened && table.empty());
  platform::OverrideModuleFolder(kModule, folder);
  Check(advanced::ReadColorTable(table) == advanced::kColorTableNotOpened && table.empty());
  const std::string_view list = "2\r\n255,0,0,Red\r\n0,0,255,Blue\r\n";
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(list.data()), list.size());
  std::filesystem::create_directories(folder);
  Check(platform::testing::WriteScratchFile(folder + advanced::kColorTableFile, bytes));
  Check(advanced::ReadColorTable(table) == advanced::kColorTableRead && table.size() == 2);
  Check(table[0].rgb == 0x0000FF && std::strcmp(table[0].label, "Red (255,0,0)") == 0);
  Check(table[1].rgb == 0xFF0000 && std::strcmp(table[1].label, "Blue (0,0,255)") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = (CheckFileReads(), true);
  (void)once;
  std::vector<advanced::ColorEntry> table;
  const int code = advanced::ParseColorTable(std::span<const std::uint8_t>(data, size), table);
  CheckTable(code, table);
  return 0;
}
