// The tool's texts: every text it shows comes from its own string table in
// the chosen language, through these helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/ui_types.h"

namespace maint {

// Results of the helpers.
inline constexpr int kTextMissing = -100;     // the block, the entry or the table is missing
inline constexpr int kTextNoWindow = -101;    // SetTextById: no window
inline constexpr int kPrefixNoWindow = -102;  // SetTextWithPrefix: no window

// The caption of the tool's own message boxes.
inline constexpr std::u16string_view kMessageCaption = u"PX-315 Maintenance";

// The string `id` in exactly `language` (no other language stands in):
// 0 with `text` set, or kTextMissing with `text` unchanged.
int LoadStringForLanguage(unsigned id, std::uint16_t language, std::u16string& text);
// The string in the application's language.
int LoadLangString(unsigned id, std::u16string& text);
// The string, or an empty text when it is missing.
std::u16string LangString(unsigned id);

int SetTextById(platform::ui::Hwnd window, unsigned id);
// The string in a box with OK, no icon and the tool's caption.
int MessageBoxById(unsigned id, platform::ui::Hwnd owner);
// The string in a box with OK and the exclamation icon, captioned with the
// program's name; "%s (%d)" of the string and `code` unless it is 0.
int ErrorBoxById(unsigned id, int code);
// prefix, "\n", then the string.
int SetTextWithPrefix(platform::ui::Hwnd window, unsigned id, std::u16string_view prefix);

// Names (printers, paths) between the tool's UTF-8 and the windows' UTF-16;
// text that does not convert gives an empty result.
std::u16string ToUiText(std::string_view text);
std::string FromUiText(std::u16string_view text);

// The program's name, without folder and extension: the error boxes'
// caption ("PX-315Maintenance" until the program sets it).
void SetProgramTitle(std::u16string title);
const std::u16string& ProgramTitle();

}  // namespace maint
