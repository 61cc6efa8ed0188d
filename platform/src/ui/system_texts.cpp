// The window layer's own texts, one row a language.
#include "system_texts.h"

#include "platform/machine/setup_language.h"
#include "platform/modules/string_tables.h"

namespace platform::ui::detail {
namespace {

// Each row: the sheet's buttons; the box's buttons and caption; the common
// dialogs' titles.
constexpr SystemTexts kTexts[] = {
    {kLanguageEnglish, u"< Back", u"Next >", u"Finish", u"Cancel", u"OK", u"Apply",
     u"Yes", u"No", u"Abort", u"Retry", u"Ignore", u"Error",
     u"Open", u"Save As", u"Browse For Folder"},
    {kLanguageGerman, u"< Zurück", u"Weiter >", u"Fertig stellen", u"Abbrechen", u"OK", u"Übernehmen",
     u"Ja", u"Nein", u"Abbrechen", u"Wiederholen", u"Ignorieren", u"Fehler",
     u"Öffnen", u"Speichern unter", u"Ordner suchen"},
    {kLanguageFrench, u"< Précédent", u"Suivant >", u"Terminer", u"Annuler", u"OK", u"Appliquer",
     u"Oui", u"Non", u"Abandonner", u"Réessayer", u"Ignorer", u"Erreur",
     u"Ouvrir", u"Enregistrer sous", u"Rechercher un dossier"},
    {kLanguageItalian, u"< Indietro", u"Avanti >", u"Fine", u"Annulla", u"OK", u"Applica",
     u"Sì", u"No", u"Interrompi", u"Riprova", u"Ignora", u"Errore",
     u"Apri", u"Salva con nome", u"Cerca cartella"},
    {kLanguageSpanish, u"< Atrás", u"Siguiente >", u"Finalizar", u"Cancelar", u"Aceptar", u"Aplicar",
     u"Sí", u"No", u"Anular", u"Reintentar", u"Omitir", u"Error",
     u"Abrir", u"Guardar como", u"Buscar carpeta"},
    {kLanguageJapanese, u"< 戻る", u"次へ >", u"完了", u"キャンセル", u"OK", u"適用",
     u"はい", u"いいえ", u"中止", u"再試行", u"無視", u"エラー",
     u"開く", u"名前を付けて保存", u"フォルダーの参照"},
};

}  // namespace

// Rows are tried in order and the first match is returned by reference into the constant table, so
// callers may keep it and its strings for the whole run. A language without a row gets row 0;
// English must therefore stay first, and a new row must give its values in the field order of
// SystemTexts, since they are matched by position alone.
const SystemTexts& SystemTextsOf(std::uint16_t language) {
  for (const SystemTexts& texts : kTexts)
    if (texts.language == language) return texts;
  return kTexts[0];
}

// The language is read again on every call and nothing is cached here. A caller that needs several
// texts in one language should hold on to the returned reference rather than call again for each
// text.
const SystemTexts& CurrentSystemTexts() { return SystemTextsOf(ReadSystemUiLanguage()); }

}  // namespace platform::ui::detail
