// The companion's message and file-name warning dialogs, and the save
// dialog's hook.
#include "companion/companion_dialogs.h"

#include <algorithm>

#include "companion/companion_texts.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

namespace companion {
namespace {

using namespace ui::item;

// Builds and runs two modal dialogs that share one dialog procedure, and supplies the hook that
// raises the save dialog. A Show function passes the address of its local data as the creation
// parameter, and the procedure hands it to the Fill function chosen as its template argument,
// which casts it back. The texts are thus in place before the dialog is centred and raised, and
// the button id that ends the dialog becomes the Show function's result.
constexpr std::size_t kLongName = 100;
constexpr std::size_t kHeadUnits = 80;
constexpr std::size_t kTailUnits = 10;

// Holds views only, so the caller's strings must outlive the dialog.
struct WarningBlock {
  std::u16string_view warning;
  std::u16string_view fileName;
};

// Icon 130: a printer with a sheet coming out of it and a warning sign,
// drawn from rectangles (left, top, right, bottom, colour), later ones on top.
ui::IconHandle CompanionIcon() {
  struct Block {
    int left, top, right, bottom;
    ui::ColorRef colour;
  };
  static const Block kBlocks[] = {
      {8, 2, 24, 13, ui::Rgb(250, 250, 250)},  {8, 2, 24, 3, ui::Rgb(120, 120, 120)},
      {2, 11, 30, 25, ui::Rgb(64, 72, 84)},     {4, 13, 28, 15, ui::Rgb(30, 34, 40)},
      {6, 25, 26, 28, ui::Rgb(40, 44, 52)},     {18, 16, 28, 26, ui::Rgb(255, 204, 0)},
      {22, 17, 24, 22, ui::Rgb(30, 30, 30)},    {22, 23, 24, 25, ui::Rgb(30, 30, 30)}};
  // Drawn once, on first use. Both dialogs share this handle for the rest of the program, so no
  // dialog may destroy it.
  static const ui::IconHandle icon = [] {
    constexpr int kSize = 32;
    ui::Image image;
    image.width = kSize;
    image.height = kSize;
    image.pixels.assign(kSize * kSize, ui::Rgb(255, 255, 255));
    // Right and bottom are exclusive: the first block fills columns 8 to 23 and rows 2 to 12.
    // Nothing clips here, so a block must stay within 0 to 32 or the fill writes outside the
    // pixels.
    for (const Block& b : kBlocks)
      for (int y = b.top; y < b.bottom; ++y)
        std::fill_n(image.pixels.begin() + y * kSize + b.left, b.right - b.left, b.colour);
    return ui::CreateIcon(image);
  }();
  return icon;
}

// What both dialogs do: the icon and their texts when they open, then the
// middle of the screen on top; OK and Cancel end them.
template <void (*Fill)(ui::Hwnd dialog, ui::LParam parameter)>
std::intptr_t CompanionDlgProc(ui::Hwnd dialog, unsigned message, ui::WParam wParam, ui::LParam lParam) {
  if (message == ui::WM_INITDIALOG) {
    ui::Static(ui::GetDlgItem(dialog, kCompanionIconId)).SetIcon(CompanionIcon());
    Fill(dialog, lParam);
    BringToFront(dialog);
    return 1;
  }
  if (message != ui::WM_COMMAND) return 0;
  const int id = static_cast<int>(ui::LoWord(wParam));
  // Other controls send WM_COMMAND too, for example the edit box of dialog 131, and must not close
  // the dialog.
  if (id != ui::IDOK && id != ui::IDCANCEL) return 0;
  ui::EndDialog(dialog, id);
  return 1;
}

// Dialog 129: the creation parameter is the text.
void FillMessage(ui::Hwnd dialog, ui::LParam parameter) {
  // The cast is unchecked: the parameter has to be the address of a u16string_view, as
  // ShowMessageDialog passes it.
  ui::SetDlgItemText(dialog, kMessageTextId, *reinterpret_cast<const std::u16string_view*>(parameter));
}

// Dialog 131: the warning and the chosen file's name.
void FillFileNameWarning(ui::Hwnd dialog, ui::LParam parameter) {
  const auto& block = *reinterpret_cast<const WarningBlock*>(parameter);
  ui::SetDlgItemText(dialog, kWarningTextId, block.warning);
  ui::SetDlgItemText(dialog, kWarningNameId, ShortenedFileName(block.fileName));
}

}  // namespace

// Built on the first call, then the same object is returned. It has no Cancel button, yet the
// shared procedure still accepts IDCANCEL, which Esc produces.
const ui::DialogTemplate& MessageDialogTemplate() {
  static const ui::DialogTemplate tmpl =
      ui::DialogTemplate(kMessageDialogId, kDialogCaption, 210, 65,
                         {IconControl(kCompanionIconId, 17, 15, 21, 20),
                          Label(kMessageTextId, kMessageTemplateText, 55, 17, 137, 17),
                          DefPushButton(ui::IDOK, u"OK", 75, 44, 58, 14)})
          .WithFont({u"MS Shell Dlg", 8});
  return tmpl;
}

const ui::DialogTemplate& FileNameWarningTemplate() {
  static const ui::DialogTemplate tmpl =
      ui::DialogTemplate(kWarningDialogId, kDialogCaption, 240, 106,
                         {EditBox(kWarningNameId, 43, 15, 177, 31, ui::ES_MULTILINE | ui::ES_READONLY),
                          IconControl(kCompanionIconId, 11, 25, 21, 20),
                          Label(kWarningTextId, kWarningTemplateText, 26, 55, 197, 25),
                          DefPushButton(ui::IDOK, u"OK", 44, 85, 60, 14),
                          PushButton(ui::IDCANCEL, u"Cancel", 136, 85, 60, 14)})
          .WithFont({u"MS Shell Dlg", 8});
  return tmpl;
}

std::intptr_t ShowMessageDialog(ui::Hwnd owner, std::u16string_view text) {
  // Passing the address of a parameter works because the call returns only after the dialog has
  // ended.
  return ui::DialogBoxParam(MessageDialogTemplate(), owner, &CompanionDlgProc<&FillMessage>, reinterpret_cast<ui::LParam>(&text));
}

std::intptr_t ShowFileNameWarning(std::u16string_view warning, std::u16string_view fileName) {
  const WarningBlock block{warning, fileName};
  return ui::DialogBoxParam(FileNameWarningTemplate(), ui::Hwnd{}, &CompanionDlgProc<&FillFileNameWarning>,
                            reinterpret_cast<ui::LParam>(&block));
}

std::uintptr_t SaveDialogHook(ui::Hwnd hookWindow, unsigned message, ui::WParam, ui::LParam) {
  if (message == ui::WM_INITDIALOG) BringToFront(ui::GetParent(hookWindow));
  return 0;
}

std::u16string ShortenedFileName(std::u16string_view name) {
  if (name.size() <= kLongName) return std::u16string(name);
  // The result is always 80 + 5 + 10 = 95 units, whether the name had 101 or 250, and it keeps the
  // end, where the extension stands.
  return std::u16string(name.substr(0, kHeadUnits)) + u" ... " + std::u16string(name.substr(name.size() - kTailUnits));
}

void BringToFront(ui::Hwnd window) {
  const ui::Rect screen = ui::GetWindowRect(ui::GetDesktopWindow());
  const ui::Rect own = ui::GetWindowRect(window);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // Halves are subtracted from the screen's right and bottom edges, which takes its origin as 0,
  // 0: a 400 by 200 window on a 1920 by 1080 screen lands at 760, 440. The zero size is ignored
  // because of SWP_NOSIZE.
  ui::SetWindowPos(window, ui::kHwndTopmost, screen.right / 2 - width / 2, screen.bottom / 2 - height / 2, 0, 0,
                   ui::SWP_NOSIZE);
  ui::BringWindowToTop(window);
  ui::SetForegroundWindow(window);
  ui::SetFocus(window);
}

}  // namespace companion
