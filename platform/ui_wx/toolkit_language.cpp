// The toolkit's common dialogs in the system's language: GTK's catalogs
// follow the LANGUAGE list (once the message locale is not plain "C"), the
// toolkit's own (its stock button labels) its translations object.
#include "toolkit_language.h"

#include <wx/intl.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace platform::ui::wx {
namespace {

struct Language {
  std::uint16_t id;
  const char* tag;  // as the message catalogs are named
  wxLanguage toolkit;
};
constexpr Language kLanguages[] = {
    {1031, "de", wxLANGUAGE_GERMAN},   {1033, "en", wxLANGUAGE_ENGLISH_US}, {1036, "fr", wxLANGUAGE_FRENCH},
    {1040, "it", wxLANGUAGE_ITALIAN},  {1041, "ja", wxLANGUAGE_JAPANESE},   {3082, "es", wxLANGUAGE_SPANISH},
};

const Language& LanguageOf(std::uint16_t id) {
  for (const Language& l : kLanguages)
    if (l.id == id) return l;
  return kLanguages[1];
}

}  // namespace

ToolkitLanguage::ToolkitLanguage(std::uint16_t language) {
  const Language& l = LanguageOf(language);
  if (const char* before = std::getenv("LANGUAGE")) {
    hadLanguage_ = true;
    language_ = before;
  }
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  messages_ = messages ? messages : "C";
  setenv("LANGUAGE", l.tag, 1);
  // The plain "C" locale has no message catalogs, whatever LANGUAGE says.
  if (messages_ == "C" || messages_ == "POSIX") std::setlocale(LC_MESSAGES, "C.UTF-8");
  else std::setlocale(LC_MESSAGES, messages_.c_str());  // the catalogs are looked up afresh
  auto* translations = new wxTranslations;
  translations->SetLanguage(l.toolkit);
  translations->AddStdCatalog();
  wxTranslations::Set(translations);
}

ToolkitLanguage::~ToolkitLanguage() {
  wxTranslations::Set(nullptr);
  if (hadLanguage_)
    setenv("LANGUAGE", language_.c_str(), 1);
  else
    unsetenv("LANGUAGE");
  std::setlocale(LC_MESSAGES, messages_.c_str());
}

}  // namespace platform::ui::wx
