// The text helpers over the tool's built-in string tables.
#include "app/maint_texts.h"

#include <map>
#include <mutex>
#include <optional>

#include "app/maintenance_app.h"
#include "app/string_sources.h"
#include "platform/modules/string_tables.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace maint {
namespace ui = platform::ui;
namespace {

// Each language's table, parsed once; a table that does not parse counts
// as missing.
const platform::StringTable* TableFor(std::uint16_t language) {
  // The lock covers both the lookup and the first parse. The returned pointer stays good after the
  // unlock, because map nodes do not move and no entry is erased or replaced.
  static std::mutex lock;
  static std::map<std::uint16_t, std::optional<platform::StringTable>> tables;
  std::lock_guard<std::mutex> guard(lock);
  auto it = tables.find(language);
  if (it == tables.end()) {
    // Left empty when no source has this language. The empty entry is stored too, so a missing
    // table is searched for only once.
    std::optional<platform::StringTable> table;
    for (const StringSource& source : BuiltInStringSources())
      if (source.language == language) table = platform::ParseStringTable(source.text);
    it = tables.emplace(language, std::move(table)).first;
  }
  return it->second ? &*it->second : nullptr;
}

// The one title string, built on first use. It is returned by reference so that SetProgramTitle
// can replace it in place.
std::u16string& Title() {
  static std::u16string title = u"PX-315Maintenance";
  return title;
}

// Digits and a minus sign are plain ASCII, so each char widens to one UTF-16 unit without a
// conversion.
std::u16string Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

int LoadStringForLanguage(unsigned id, std::uint16_t language, std::u16string& text) {
  const platform::StringTable* table = TableFor(language);
  if (!table || id > 0xFFFF) return kTextMissing;
  // Strings lie in blocks of 16, numbered from 1. Id 210 is in block 210 / 16 + 1 = 14 at entry
  // 210 % 16 = 2.
  const std::vector<char16_t> block = platform::BuildStringBlock(*table, id / 16 + 1);
  if (block.empty()) return kTextMissing;
  const auto entry = platform::CountedBlockEntry(block, id % 16);
  if (!entry) return kTextMissing;
  text.assign(*entry);
  return 0;
}

int LoadLangString(unsigned id, std::u16string& text) {
  return LoadStringForLanguage(id, TheApp().GetLanguageId(), text);
}

std::u16string LangString(unsigned id) {
  std::u16string text;
  // The result can be ignored, since a failed load leaves the text empty.
  LoadLangString(id, text);
  return text;
}

int SetTextById(ui::Hwnd window, unsigned id) {
  std::u16string text;
  // The string is loaded before the window is checked, so when both are missing the caller gets
  // kTextMissing, and the window keeps its old text.
  if (const int rc = LoadLangString(id, text); rc != 0) return rc;
  if (!ui::IsWindow(window)) return kTextNoWindow;
  ui::SetWindowText(window, text);
  return 0;
}

int MessageBoxById(unsigned id, ui::Hwnd owner) {
  std::u16string text;
  if (const int rc = LoadLangString(id, text); rc != 0) return rc;
  // An owner that is no longer a window is replaced by none, so the message still appears.
  ui::MessageBox(ui::IsWindow(owner) ? owner : ui::Hwnd{}, text, kMessageCaption, ui::MB_OK);
  return 0;
}

int ErrorBoxById(unsigned id, int code) {
  std::u16string text;
  if (const int rc = LoadLangString(id, text); rc != 0) return rc;
  // Code 5 appends " (5)", while 0 means there is no code to show.
  if (code != 0) text += u" (" + Decimal(code) + u")";
  ui::MessageBox(ui::GetForegroundWindow(), text, Title(), ui::MB_OK | ui::MB_ICONWARNING);
  return 0;
}

int SetTextWithPrefix(ui::Hwnd window, unsigned id, std::u16string_view prefix) {
  std::u16string text;
  if (const int rc = LoadLangString(id, text); rc != 0) return rc;
  if (!ui::IsWindow(window)) return kPrefixNoWindow;
  std::u16string whole(prefix);
  whole += u'\n';
  whole += text;
  ui::SetWindowText(window, whole);
  return 0;
}

std::u16string ToUiText(std::string_view text) { return platform::Utf8ToUtf16(text).value_or(std::u16string()); }
std::string FromUiText(std::u16string_view text) { return platform::Utf16ToUtf8(text).value_or(std::string()); }

void SetProgramTitle(std::u16string title) { Title() = std::move(title); }
// The reference is to the live string, so a later SetProgramTitle changes what a holder of it
// sees.
const std::u16string& ProgramTitle() { return Title(); }

}  // namespace maint
