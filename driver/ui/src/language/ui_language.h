// The settings plug-in's language and its texts by string identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/ui_types.h"

namespace ui_plugin {

inline constexpr char kModuleName[] = "K315Ui.dll";
inline constexpr int kWindowMissing = -101;

// The language of the installed tool set: HKLM "SOFTWARE\Quorvex\PX-315
// Tools" "SetupLangID" (a DWORD; 7, 10, 12, 16, 17 or the full
// identifiers), 1033 for anything else.
std::uint32_t GetSetupLangId();

// String `identifier` of the plug-in's table in `language` into a buffer of
// `capacity` characters (cleared first): 0, or -100 when it is missing.
int LoadUiString(std::uint32_t identifier, char16_t* buffer, std::size_t capacity, unsigned language);
// The same as a string; empty when missing.
std::u16string UiString(std::uint32_t identifier, unsigned language);

// Sets the string as the window's text (600 characters at most): 0, -100
// (the text stays) or -101 for a window that does not exist.
int SetWindowLangText(platform::ui::Hwnd window, std::uint32_t identifier, unsigned language);

// A string of the table in the system's own language (the system's string
// loader): the item names "CopyCount" and "Version of Driver DLLs".
std::u16string SystemUiString(std::uint32_t identifier);

}  // namespace ui_plugin
