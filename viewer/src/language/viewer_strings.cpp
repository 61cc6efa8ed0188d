// The viewer's texts from its string tables, in the chosen language.
#include "viewer/viewer_strings.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/machine/machine_facts.h"
#include "platform/modules/module_location.h"
#include "platform/modules/string_tables.h"

namespace viewer {
namespace {

// One language for the whole process, English until SetLanguageId is called; atomic, so it can be
// read while another thread sets it.
std::atomic<std::uint16_t> gLanguage{platform::kLanguageEnglish};

}  // namespace

std::uint16_t LanguageId() { return gLanguage.load(); }

// Affects later look-ups only; texts already fetched keep their language.
void SetLanguageId(std::uint16_t language) { gLanguage.store(language); }

// String tables come in blocks of 16 numbered from 1: id 100 is entry 4 of block 7.
int FindLangStringResource(int id, std::uint16_t language, std::span<char16_t, kLangStringUnits> buffer) {
  // Cleared first, so the buffer holds an empty string on failure and a terminated one after the
  // copy, which fills at most kLangStringUnits - 1 units.
  std::memset(buffer.data(), 0, buffer.size_bytes());
  if (id < 0 || id > 0xFFFF) return kStringMissing;
  const auto block = platform::LoadStringBlock(kViewerModuleName, language, static_cast<unsigned>(id) / 16 + 1);
  if (!block) return kStringMissing;
  const auto entry = platform::CountedBlockEntry(*block, static_cast<unsigned>(id) % 16);
  // An id absent from an existing block shows up as an entry of length zero, so empty counts as
  // missing.
  if (!entry || entry->empty()) return kStringMissing;
  const std::size_t units = std::min(entry->size(), kLangStringUnits - 1);
  std::copy_n(entry->begin(), units, buffer.begin());
  return 0;
}

// On failure `out` keeps its old value; a null `out` only tests whether the text exists.
int LoadLangString(int id, std::string* out) {
  char16_t buffer[kLangStringUnits];
  if (FindLangStringResource(id, LanguageId(), buffer) != 0) return kStringMissing;
  if (out) *out = platform::WideToSystemAnsi(std::u16string_view(buffer));
  return 0;
}

// A missing text gives an empty string.
std::string LangString(int id) {
  std::string text;
  LoadLangString(id, &text);
  return text;
}

void UseStringTablesBesideProgram() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the module folder stays as it was.
  if (!ec) platform::OverrideModuleFolder(kViewerModuleName, program.parent_path().string());
}

}  // namespace viewer
