// The library's language and its texts by string identifier.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/ui_types.h"

namespace advanced {

inline constexpr int kWindowMissing = -101;

// The language the library's texts are taken in: 1033 when it loads, the
// caller's at each call of the entry.
std::uint32_t AppLanguage();
void SetAppLanguage(std::uint32_t language);

// String `identifier` of the library's table in the application's
// language: 0, or -100 when it is missing (`text` is then empty).
int LoadLangString(std::uint32_t identifier, std::u16string& text);

// Sets the string as the window's text: 0, -100 (the text stays) or -101
// for a window that does not exist.
int SetLangText(platform::ui::Hwnd window, std::uint32_t identifier);

}  // namespace advanced
