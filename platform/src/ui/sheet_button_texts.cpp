// The property sheet's button texts, one row a language.
#include "sheet_button_texts.h"

#include "platform/modules/string_tables.h"

namespace platform::ui::detail {
namespace {

// A table of button captions, one row a language, searched from the top by SheetButtonTextsOf.
// English must stay the first row, because the lookup falls back to row 0. The values in a row
// follow the field order of SheetButtonTexts.
constexpr SheetButtonTexts kTexts[] = {
    {kLanguageEnglish, u"< Back", u"Next >", u"Finish", u"Cancel", u"OK", u"Apply"},
    {kLanguageGerman, u"< Zurück", u"Weiter >", u"Fertig stellen", u"Abbrechen", u"OK", u"Übernehmen"},
    {kLanguageFrench, u"< Précédent", u"Suivant >", u"Terminer", u"Annuler", u"OK", u"Appliquer"},
    {kLanguageItalian, u"< Indietro", u"Avanti >", u"Fine", u"Annulla", u"OK", u"Applica"},
    {kLanguageSpanish, u"< Atrás", u"Siguiente >", u"Finalizar", u"Cancelar", u"Aceptar", u"Aplicar"},
    {kLanguageJapanese, u"< 戻る", u"次へ >", u"完了", u"キャンセル", u"OK", u"適用"},
};

}  // namespace

const SheetButtonTexts& SheetButtonTextsOf(std::uint16_t language) {
  for (const SheetButtonTexts& texts : kTexts)
    if (texts.language == language) return texts;
  // The returned reference points into the constant table, so it stays valid for the whole run.
  return kTexts[0];
}

}  // namespace platform::ui::detail
