// The installed user-interface language, read from the registry.
#include "viewer/setup_language.h"

#include "platform/registry.h"
#include "platform/string_tables.h"

namespace viewer {

std::uint16_t GetSetupLangId(std::string_view key) {
  using platform::RegistryRoot;
  using platform::RegistryView;
  if (platform::OpenRegistryKey(RegistryRoot::LocalMachine, key, RegistryView::Bits32) != platform::RegistryStatus::Ok)
    return platform::kLanguageEnglish;
  std::uint32_t value = 0;
  if (platform::QueryRegistryDword(RegistryRoot::LocalMachine, key, "SetupLangID", value, RegistryView::Bits32) !=
      platform::RegistryStatus::Ok)
    return platform::kLanguageEnglish;
  switch (value) {
    case 7: case 1031: return platform::kLanguageGerman;
    case 10: case 1034: return platform::kLanguageSpanish;
    case 12: case 1036: return platform::kLanguageFrench;
    case 16: case 1040: return platform::kLanguageItalian;
    case 17: case 1041: return platform::kLanguageJapanese;
    default: return platform::kLanguageEnglish;
  }
}

}  // namespace viewer
