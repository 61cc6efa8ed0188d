// The installer's templates in dialog units, and its icon's picture.
#include "installer_templates.h"

#include "platform/ui/styles.h"

namespace install {

using namespace ui::item;

// Lays out the installer's three dialogs as constant data and paints the icon they share. Each
// dialog class passes its template to the Dialog constructor and later reaches controls by the ids
// given here, so a template and its class must change together. Labels with id -1 are fixed text
// that the dialog classes do not address.
const ui::DialogTemplate kInstallTemplate =
    ui::DialogTemplate(102, u"PX Printer Driver Install", 223, 113,
                       {Label(kDescriptionId,
                              u"Installs the PX-315 printer driver, the file-output port \"PXFPort\" "
                              u"and the file-output printer \"Quorvex PX-315 FileOutput\".",
                              14, 12, 195, 34),
                        Label(kStatusLineId, u" ", 14, 56, 195, 12),
                        DefPushButton(ui::IDOK, u"Install", 48, 86, 56, 14),
                        PushButton(ui::IDCANCEL, u"Cancel", 119, 86, 56, 14)})
        .WithFont({u"MS Shell Dlg", 8});

// The label's text is a placeholder: OnInitDialog replaces it with the string for the chosen
// language.
const ui::DialogTemplate kCopyingTemplate =
    ui::DialogTemplate(129, u"Quorvex PX-315", 158, 50,
                       {IconControl(kCopyingIconId, 12, 14, 21, 20), Label(kCopyingTextId, u"Copying...", 44, 20, 104, 10)})
        .WithFont({u"MS Shell Dlg", 8})
        .WithStyle(ui::WS_POPUP | ui::WS_CAPTION | ui::DS_MODALFRAME);

const ui::DialogTemplate kAboutTemplate =
    ui::DialogTemplate(100, u"about PX Installer", 214, 62,
                       {IconControl(kAboutIconId, 11, 14, 21, 20),
                        Label(-1, u"PX-315 Printer Driver Installer Version 1.0", 42, 12, 162, 8),
                        Label(-1, u"Copyright (C) Quorvex. All rights reserved.", 42, 26, 162, 8),
                        DefPushButton(ui::IDOK, u"OK", 154, 42, 50, 14)})
        .WithFont({u"MS Shell Dlg", 8});

ui::IconHandle InstallerIcon() {
  // The lambda runs once, on the first call, and later calls return the same handle. The dialogs
  // share it, so none of them may destroy it.
  static const ui::IconHandle icon = [] {
    // A printer seen from the front: grey body, a sheet coming out on top,
    // a white and a cyan drop on its panel.
    ui::Image image;
    image.width = 32;
    image.height = 32;
    image.pixels.assign(32 * 32, ui::Rgb(255, 255, 255));
    // right and bottom are exclusive: fill(9, 3, 23, 14) paints columns 9 to 22 and rows 3 to 13.
    // Nothing is clipped, so coordinates must stay within 0 to 32.
    auto fill = [&](int left, int top, int right, int bottom, ui::ColorRef c) {
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) image.pixels[static_cast<std::size_t>(y * 32 + x)] = c;
    };
    fill(9, 3, 23, 14, ui::Rgb(250, 250, 250));
    fill(9, 3, 23, 4, ui::Rgb(120, 120, 120));
    // Later fills paint over earlier ones: the body starts at row 12 and covers the sheet's last
    // two rows, so the sheet seems to come out of it.
    fill(3, 12, 29, 26, ui::Rgb(64, 72, 84));
    fill(5, 14, 27, 16, ui::Rgb(30, 34, 40));
    fill(20, 19, 23, 22, ui::Rgb(240, 240, 240));
    fill(24, 19, 27, 22, ui::Rgb(0, 174, 239));
    fill(7, 26, 25, 29, ui::Rgb(40, 44, 52));
    return ui::CreateIcon(image);
  }();
  return icon;
}

}  // namespace install
