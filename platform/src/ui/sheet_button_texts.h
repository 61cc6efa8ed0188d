// The texts of a property sheet's own buttons in the system's languages.
#pragma once

#include <cstdint>

namespace platform::ui::detail {

struct SheetButtonTexts {
  std::uint16_t language;
  const char16_t* back;
  const char16_t* next;
  const char16_t* finish;
  const char16_t* cancel;
  const char16_t* ok;
  const char16_t* apply;
};

// The texts of `language` (a language of string_tables.h); English for any other.
const SheetButtonTexts& SheetButtonTextsOf(std::uint16_t language);

}  // namespace platform::ui::detail
