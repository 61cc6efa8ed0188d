// Reading the start-up switches from the file name, the command line and
// the registry.
#include "app/start_switches.h"

#include "platform/registry/registry.h"
#include "platform/modules/string_tables.h"

namespace maint {
namespace {

// Changes only A to Z. Other bytes, such as those of UTF-8 names, pass through, and the locale has
// no influence.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct LanguageTag {
  const char* tag;
  std::uint16_t language;
};
// The order is the priority: ChooseLanguage returns the first row found anywhere in the name, not
// the leftmost tag. "passenger" holds both "eng" and "ger" and gives English.
constexpr LanguageTag kLanguageTags[] = {
    {"eng", platform::kLanguageEnglish}, {"fre", platform::kLanguageFrench},
    {"ger", platform::kLanguageGerman},  {"spa", platform::kLanguageSpanish},
    {"ita", platform::kLanguageItalian}, {"jpn", platform::kLanguageJapanese},
};

constexpr const char* kToolsKey = "SOFTWARE\\Quorvex\\PX-315 Tools";

// True when the command line, lower-cased, holds "-demo" anywhere.
bool HasDemoWord(std::string_view commandLine) { return Lower(commandLine).find("-demo") != std::string::npos; }

}  // namespace

std::string FileNamePart(std::string_view programPath) {
  const std::size_t at = programPath.find_last_of("\\/");
  // The separator stays in the result, so "C:\Tools\Demo.exe" becomes "\demo.exe".
  if (at != std::string_view::npos && at > 0) programPath.remove_prefix(at);
  return Lower(programPath);
}

std::optional<std::uint16_t> ChooseLanguage(std::string_view fileNamePart) {
  for (const LanguageTag& t : kLanguageTags)
    if (fileNamePart.find(t.tag) != std::string_view::npos) return t.language;
  return std::nullopt;
}

std::uint16_t GetSetupLangId() {
  std::uint32_t value = 0;
  if (platform::QueryRegistryDword(platform::RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", value,
                                   platform::RegistryView::Bits32) != platform::RegistryStatus::Ok)
    return platform::kLanguageEnglish;
  // Each pair is a primary language number and the same number plus 1024, its default sublanguage:
  // 7 + 1024 = 1031 for German.
  switch (value) {
    case 7: case 1031: return platform::kLanguageGerman;
    case 10: case 1034: return platform::kLanguageSpanish;
    case 12: case 1036: return platform::kLanguageFrench;
    case 16: case 1040: return platform::kLanguageItalian;
    case 17: case 1041: return platform::kLanguageJapanese;
    default: return platform::kLanguageEnglish;
  }
}

StartSwitches ReadStartSwitches(std::string_view programPath, std::string_view commandLine) {
  // Only this part is searched for words, so a folder named "demo" does not switch demo mode on.
  const std::string part = FileNamePart(programPath);
  StartSwitches s;
  s.demo = part.find("demo") != std::string::npos || HasDemoWord(commandLine);
  const std::optional<std::uint16_t> tagged = ChooseLanguage(part);
  // A tag in the file name wins over the installer's choice, and the registry is read only when
  // there is no tag.
  s.language = tagged ? *tagged : GetSetupLangId();
  s.service = part.find(kServiceWord) != std::string::npos;
  return s;
}

}  // namespace maint
