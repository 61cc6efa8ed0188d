// The system's own texts of the window layer (a property sheet's buttons, a
// message box's buttons, the common dialogs' titles) in the system's
// languages.
#pragma once

#include <cstdint>

namespace platform::ui::detail {

struct SystemTexts {
  std::uint16_t language;
  // A property sheet's and a wizard's buttons.
  const char16_t* back;
  const char16_t* next;
  const char16_t* finish;
  const char16_t* cancel;
  const char16_t* ok;
  const char16_t* apply;
  // A message box's buttons besides OK and Cancel, and its caption when it
  // is given none.
  const char16_t* yes;
  const char16_t* no;
  const char16_t* abort;
  const char16_t* retry;
  const char16_t* ignore;
  const char16_t* error;
  // The common dialogs' titles.
  const char16_t* open;
  const char16_t* saveAs;
  const char16_t* browseForFolder;
};

// The texts of `language` (a language of string_tables.h); English for any other.
const SystemTexts& SystemTextsOf(std::uint16_t language);

// The texts of the system's user-interface language (setup_language.h).
const SystemTexts& CurrentSystemTexts();

}  // namespace platform::ui::detail
