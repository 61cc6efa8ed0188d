// The universal driver's own texts on the document sheet (its standard page
// and the sheet's title), in the system's user-interface language.
#pragma once

#include <cstdint>
#include <string>

namespace pxprint {

struct SheetTexts {
  std::uint16_t language;
  const char16_t* standardPage;  // the standard page's tab
  const char16_t* printQuality;  // its print-quality label
  const char16_t* titleBefore;   // the sheet's title around the printer's name
  const char16_t* titleAfter;
};

// The texts of `language` (a language of string_tables.h); English for any other.
const SheetTexts& SheetTextsOf(std::uint16_t language);

// The sheet's title for `printerName` in `texts`' language.
std::u16string SheetTitle(const SheetTexts& texts, const std::u16string& printerName);

}  // namespace pxprint
