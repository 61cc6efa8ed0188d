// The document sheet's own texts, one row a language.
#include "ui_host/sheet_texts.h"

#include "platform/modules/string_tables.h"

namespace pxprint {
namespace {

// Holds the sheet's fixed texts per language, picks a row by language number and builds the title
// by putting the printer's name between the row's two title parts.
constexpr SheetTexts kTexts[] = {
    {platform::kLanguageEnglish, u"Paper/Quality", u"Print Quality:", u"", u" Printing Preferences"},
    {platform::kLanguageGerman, u"Papier/Qualität", u"Druckqualität:", u"Druckeinstellungen für ", u""},
    {platform::kLanguageFrench, u"Papier/Qualité", u"Qualité d'impression :", u"Options d'impression de ", u""},
    {platform::kLanguageItalian, u"Carta/qualità", u"Qualità di stampa:", u"Preferenze stampa di ", u""},
    {platform::kLanguageSpanish, u"Papel/calidad", u"Calidad de impresión:", u"Preferencias de impresión de ", u""},
    {platform::kLanguageJapanese, u"用紙/品質", u"印刷品質:", u"", u" 印刷設定"},
};

}  // namespace

const SheetTexts& SheetTextsOf(std::uint16_t language) {
  for (const SheetTexts& texts : kTexts)
    if (texts.language == language) return texts;
  // The fallback is by position, so English must stay the first row.
  return kTexts[0];
}

std::u16string SheetTitle(const SheetTexts& texts, const std::u16string& printerName) {
  // One of the two parts is empty in each row: for a printer P, English gives "P Printing
  // Preferences".
  return texts.titleBefore + printerName + texts.titleAfter;
}

}  // namespace pxprint
