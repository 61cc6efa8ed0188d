// The companion's dialogs: the message (dialog 129), the file-name warning
// (dialog 131) and the hook that brings the save dialog to the front.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/dialog_template.h"
#include "platform/ui/ui_types.h"

namespace companion {

namespace ui = platform::ui;

inline constexpr int kMessageDialogId = 129;
inline constexpr int kCompanionIconId = 130;
inline constexpr int kWarningDialogId = 131;
inline constexpr int kMessageTextId = 1000;  // dialog 129: the text
inline constexpr int kWarningNameId = 1001;  // dialog 131: the chosen file's name
inline constexpr int kWarningTextId = 1003;  // dialog 131: the warning

const ui::DialogTemplate& MessageDialogTemplate();
const ui::DialogTemplate& FileNameWarningTemplate();

// Dialog 129 showing `text`: IDOK or IDCANCEL (Esc).
std::intptr_t ShowMessageDialog(ui::Hwnd owner, std::u16string_view text);
// Dialog 131 (no owner): the warning above the chosen file's name; IDOK
// goes on with the name, IDCANCEL chooses again.
std::intptr_t ShowFileNameWarning(std::u16string_view warning, std::u16string_view fileName);

// The save dialog's hook: on WM_INITDIALOG it puts the dialog (its parent)
// in the middle of the screen, topmost, active and focused; answers 0.
std::uintptr_t SaveDialogHook(ui::Hwnd hookWindow, unsigned message, ui::WParam wParam, ui::LParam lParam);

// A file name as dialog 131 shows it: one of more than 100 units as its
// first 80, " ... " and its last 10.
std::u16string ShortenedFileName(std::u16string_view name);

// Moves `window` without resizing it into the middle of the screen, makes
// it topmost, brings it to the top, activates it and gives it the focus.
void BringToFront(ui::Hwnd window);

}  // namespace companion
