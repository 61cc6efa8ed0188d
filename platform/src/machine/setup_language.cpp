// The installed user-interface language, read from the registry.
#include "platform/machine/setup_language.h"

#include "platform/machine/machine_facts.h"
#include "platform/modules/string_tables.h"
#include "platform/registry/registry.h"
#include "platform/text/text_encoding.h"

namespace platform {

// Translates between the "SetupLangID" value of a tool set's registry key and the platform's
// language constants. Reading falls back to English when the key or value is missing or the number
// is not listed. Writing stores the number under two tool set keys and then sets the ANSI code
// page to match, so language and code page change together.
std::uint16_t ReadSetupLanguage(std::string_view toolsKey) {
  if (OpenRegistryKey(RegistryRoot::LocalMachine, toolsKey, RegistryView::Bits32) != RegistryStatus::Ok)
    return kLanguageEnglish;
  std::uint32_t value = 0;
  if (QueryRegistryDword(RegistryRoot::LocalMachine, toolsKey, "SetupLangID", value, RegistryView::Bits32) !=
      RegistryStatus::Ok)
    return kLanguageEnglish;
  switch (value) {
    // Both the bare primary language and the full identifier are taken; the primary is the low ten
    // bits, as 1031 = 1024 + 7.
    case 7: case 1031: return kLanguageGerman;
    case 10: case 1034: return kLanguageSpanish;
    case 12: case 1036: return kLanguageFrench;
    case 16: case 1040: return kLanguageItalian;
    case 17: case 1041: return kLanguageJapanese;
    default: return kLanguageEnglish;
  }
}

std::uint16_t ReadSystemUiLanguage() { return ReadSetupLanguage(kModelToolSetKey); }

unsigned AnsiCodePageOfLanguage(std::uint16_t language) {
  return language == kLanguageJapanese ? kCodePageJapanese : kCodePageWestern;
}

bool SetMachineLanguage(std::uint16_t language) {
  // "SetupLangID" names Spanish by its traditional sort, 1034.
  std::uint32_t setupLangId = 0;
  switch (language) {
    case kLanguageGerman: case kLanguageEnglish: case kLanguageFrench: case kLanguageItalian:
    case kLanguageJapanese: setupLangId = language; break;
    case kLanguageSpanish: setupLangId = 1034; break;
    default: return false;
  }
  // Both keys are in the 32-bit view, where ReadSetupLanguage looks. The first failure returns
  // before the code page is touched.
  for (const std::string_view key : {kModelToolSetKey, kGenericToolSetKey})
    if (SetRegistryDword(RegistryRoot::LocalMachine, key, "SetupLangID", setupLangId, RegistryView::Bits32) !=
        RegistryStatus::Ok)
      return false;
  return SetAnsiCodePage(AnsiCodePageOfLanguage(language));
}

}  // namespace platform
