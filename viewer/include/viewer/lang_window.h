// Window texts and message boxes in the viewer's language.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/ui_types.h"

namespace viewer {

// Result of SetLangWindowText for a window that does not exist.
inline constexpr int kWindowMissing = -101;

// The caption of every message box of the viewer (not localized).
inline constexpr char16_t kMessageCaption[] = u"PX File Viewer";

// Sets the window's text to string `id`, as the table holds it (not through
// the machine's ANSI code page, which may lack its characters): 0,
// kStringMissing (the text stays as it was), or kWindowMissing.
int SetLangWindowText(platform::ui::Hwnd window, int id);

// The text of a message: "%s (%d)" with a code, "%s (%d)\n(%s)" with a
// code and a detail, the text alone, or "%s\n(%s)" with a detail alone.
std::u16string FormatLangMessage(std::u16string_view text, int code, std::u16string_view detail);

// Shows string `id` with the stop icon and an OK button, with the code and
// the detail (ANSI text) as FormatLangMessage puts them: 0, or
// kStringMissing (nothing is shown).
int LangMessageBox(platform::ui::Hwnd owner, int id, int code, std::string_view detail = {});

}  // namespace viewer
