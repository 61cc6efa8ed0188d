// The installed user-interface language, read from the registry.
#include "viewer/setup_language.h"

#include "platform/machine/setup_language.h"

namespace viewer {

std::uint16_t GetSetupLangId(std::string_view key) { return platform::ReadSetupLanguage(key); }

}  // namespace viewer
