// The templates of the viewer's dialogs and the swatch control.
#include "viewer_templates.h"

#include "platform/ui/messages.h"
#include "platform/ui/painting.h"
#include "platform/ui/window.h"
#include "viewer/select_printer_dialog.h"
#include "viewer/viewer_controls.h"

namespace viewer {

namespace ui = platform::ui;
using namespace ui::item;

namespace {

// Label and field columns of the settings, and the rows of the template
// (the layouts move the rows; see viewer_layout.cpp).
constexpr int kLabelX = 7, kLabelWidth = 110, kFieldX = 118, kFieldWidth = 82;
// Rows are 14 units apart, so fields 12 high leave a gap of 2 between them.
constexpr int kRowHeight = 12, kLabelHeight = 8;

// The label sits 2 units below the top of its row, which centres its 8 units of height on the 12
// of the field beside it: in row 5 the field starts at 7 + 70 = 77 and the label at 79, and both
// have their middle at 83.
ui::ControlTemplate RowLabel(int id, std::u16string text, int row) {
  return Label(id, std::move(text), kLabelX, 7 + row * 14 + 2, kLabelWidth, kLabelHeight);
}
// Read-only rather than disabled, so that the text can still be selected and copied;
// ES_AUTOHSCROLL lets a value wider than the 82 units be scrolled into view.
ui::ControlTemplate RowField(int id, int row) {
  return EditBox(id, kFieldX, 7 + row * 14, kFieldWidth, kRowHeight, ui::ES_AUTOHSCROLL | ui::ES_READONLY);
}

// Builds the whole template by value; ViewerTemplate calls it once and keeps the result. Row 20,
// the last, ends at 7 + 280 + 12 = 299, one unit above the send button, so a further row would
// need the buttons moved down.
ui::DialogTemplate MakeViewerTemplate() {
  // The order counts: in Win32 dialogs it is also the tab order, and a radio group runs from the
  // control with the group style to the next one that has it. The four plane buttons must
  // therefore stay together with C first. The media swatch repeats the y of row 5 by hand and has
  // to follow if that row's number changes.
  std::vector<ui::ControlTemplate> items = {
      RowLabel(kIdColorMatchingLabel, u"Advanced Color Matching:", 0), RowField(kIdColorMatchingField, 0),
      RowLabel(kIdJobNameLabel, u"Job Name:", 1),          RowField(kIdJobNameField, 1),
      RowLabel(kIdDateLabel, u"Date:", 2),                 RowField(kIdDateField, 2),
      RowLabel(kIdCommentLabel, u"Job Comment:", 3),       RowField(kIdCommentField, 3),
      RowLabel(kIdPlatenLabel, u"Platen Size:", 4),        RowField(kIdPlatenField, 4),
      RowLabel(kIdMediaLabel, u"Media Color:", 5),         RowField(kIdMediaField, 5),
      CustomControl(kIdMediaSwatch, kSwatchClass, u"", kFieldX + kFieldWidth + 4, 7 + 5 * 14, 16, 10),
      RowLabel(kIdInkSetLabel, u"Ink:", 6),                RowField(kIdInkSetField, 6),
      RowLabel(kIdBlackInkLabel, u"Print with Black ink:", 7), RowField(kIdBlackInkField, 7),
      RowLabel(kIdMaskLabel, u"Mask:", 8),                 RowField(kIdMaskField, 8),
      RowLabel(kIdHighlightLabel, u"Highlight:", 9),       RowField(kIdHighlightField, 9),
      RowLabel(kIdSaturationLabel, u"Saturation:", 10),    RowField(kIdSaturationField, 10),
      RowLabel(kIdVividLabel, u"Vivid Processing:", 11),   RowField(kIdVividField, 11),
      RowLabel(kIdChokeLabel, u"Choke Width:", 12),        RowField(kIdChokeField, 12),
      RowLabel(kIdDoublePrintLabel, u"Double Printing:", 13), RowField(kIdDoublePrintField, 13),
      RowLabel(kIdInkVolumeLabel, u"Ink Volume:", 14),     RowField(kIdInkVolumeField, 14),
      RowLabel(kIdYellowBlackLabel, u"Yellow / Black:", 15), RowField(kIdYellowBlackField, 15),
      RowLabel(kIdMultiPassLabel, u"Multi-Pass:", 16),     RowField(kIdMultiPassField, 16),
      RowLabel(kIdUniDirectionLabel, u"Uni-Direction:", 17), RowField(kIdUniDirectionField, 17),
      RowLabel(kIdInkLabel, u"Ink:", 18),                  RowField(kIdInkField, 18),
      RowLabel(kIdInkWhiteLabel, u"Ink W:", 19),           RowField(kIdInkWhiteField, 19),
      RowLabel(kIdPrintLabel, u"Print:", 20),              RowField(kIdPrintField, 20),
      PushButton(kIdSend, u"Send to PX Printer", 40, 300, 120, 16),
      PushButton(kIdBrowse, u"Browse...", 40, 320, 58, 14),
      PushButton(ui::IDCANCEL, u"Close", 102, 320, 58, 14),
      CheckBox(kIdSaveToFile, u"Save to File", 7, 338, 80, 10).Hidden(),
      // The background group, moved under the preview by the painting.
      Label(kIdBackgroundLabel, u"Background Color", 220, 300, 64, 8),
      CustomControl(kIdBackgroundSwatch, kSwatchClass, u"", 286, 299, 20, 10),
      PushButton(kIdChange, u"Change", 310, 297, 40, 14),
      CheckBox(kIdShowWhite, u"Show White Image", 220, 315, 104, 10),
      CheckBox(kIdShowHighlight, u"Show Highlight", 326, 315, 84, 10),
      RadioButton(kIdPlaneC, u"C", 400, 330, 16, 10).Group().Hidden(),
      RadioButton(kIdPlaneM, u"M", 418, 330, 16, 10).Hidden(),
      RadioButton(kIdPlaneY, u"Y", 436, 330, 16, 10).Hidden(),
      RadioButton(kIdPlaneK, u"K", 454, 330, 16, 10).Hidden(),
      // Ruler numbers, placed by the painting.
      Label(kIdRulerBottomZero, u"0", 300, 280, 16, 8, ui::SS_CENTER).Hidden(),
      Label(kIdRulerBottomRight, u"", 320, 280, 16, 8, ui::SS_CENTER).Hidden(),
      Label(kIdRulerBottomLeft, u"", 280, 280, 16, 8, ui::SS_CENTER).Hidden(),
      Label(kIdRulerRightZero, u"0", 480, 150, 16, 8).Hidden(),
      Label(kIdRulerRightTop, u"", 480, 20, 16, 8).Hidden(),
      Label(kIdRulerRightBottom, u"", 480, 270, 16, 8).Hidden(),
  };
  // WS_CLIPCHILDREN keeps what the dialog paints itself, such as the preview, from being drawn
  // over the controls. WS_EX_ACCEPTFILES makes the window a target for dropped files, and
  // WS_THICKFRAME lets the user resize it.
  return ui::DialogTemplate(kViewerTemplateId, u"Quorvex PX File Viewer", 500, 345, std::move(items))
      .WithStyle(ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_THICKFRAME | ui::WS_MINIMIZEBOX |
                     ui::WS_MAXIMIZEBOX | ui::WS_CLIPCHILDREN | ui::WS_VISIBLE,
                 ui::WS_EX_ACCEPTFILES | ui::WS_EX_APPWINDOW)
      .WithFont({u"MS Shell Dlg", 8});
}

// Window procedure of the swatch class. It keeps no state of its own: the colour comes from the
// window's user data, where SetSwatchColor puts it, and every message but WM_PAINT gets the
// default handling.
ui::LResult SwatchProc(ui::Hwnd hwnd, unsigned message, ui::WParam wParam, ui::LParam lParam) {
  if (message != ui::WM_PAINT) return ui::DefWindowProc(hwnd, message, wParam, lParam);
  // Opened before the colour is looked up, so that a swatch without one still goes through a paint
  // cycle; Win32 sends WM_PAINT again as long as the update region stays invalid.
  ui::PaintScope paint(hwnd);
  const ui::LParam stored = ui::GetWindowLongPtr(hwnd, ui::GWLP_USERDATA);
  // Zero is the user data of a window that was never given a colour. Black is stored as 1 and so
  // is still painted.
  if (stored == 0) return 0;
  const ui::Rect area = ui::GetClientRect(hwnd);
  paint.canvas().FillRect(area, static_cast<ui::ColorRef>(stored - 1));
  // Drawn after the fill, which covers the same rectangle and would hide the frame.
  paint.canvas().FrameRect(area, ui::GetSysColor(ui::COLOR_BTNFACE));
  return 0;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The initialisation of a local static is thread-safe.
const ui::DialogTemplate& ViewerTemplate() {
  static const ui::DialogTemplate kTemplate = MakeViewerTemplate();
  return kTemplate;
}

// The OK button is centred: (180 - 50) / 2 = 65.
const ui::DialogTemplate& SelectPrinterTemplate() {
  static const ui::DialogTemplate kTemplate =
      ui::DialogTemplate(kSelectPrinterTemplateId, u"Select Printer", 180, 120,
                         {ListBox(kSelectPrinterList, 7, 7, 166, 86, ui::LBS_NOTIFY | ui::WS_VSCROLL),
                          DefPushButton(ui::IDOK, u"OK", 65, 99, 50, 14)})
          .WithFont({u"MS Shell Dlg", 8});
  return kTemplate;
}

// The OK button ends at 173 + 50 = 223, flush with the right edge of the labels at 12 + 211.
const ui::DialogTemplate& AboutTemplate() {
  static const ui::DialogTemplate kTemplate =
      ui::DialogTemplate(kAboutTemplateId, u"About Quorvex PX File Viewer", 235, 55,
                         {Label(kIdAboutVersion, u"Quorvex PX File Viewer  Version 4.2.0", 12, 10, 211, 8),
                          Label(kIdAboutNotice, u"", 12, 24, 211, 8),
                          DefPushButton(ui::IDOK, u"OK", 173, 36, 50, 14)})
          .WithFont({u"MS Shell Dlg", 8});
  return kTemplate;
}

// Has to run before a dialog is created from ViewerTemplate, since two of its controls name this
// class and Win32 cannot create a control of an unregistered class.
void RegisterSwatchClass() { ui::RegisterWindowClass(kSwatchClass, &SwatchProc); }

void SetSwatchColor(ui::Hwnd swatch, ui::ColorRef color) {
  // Widened before the one is added, so the sum is made in LParam: white, 0xFFFFFF, is stored as
  // 0x1000000. SwatchProc takes the one off again.
  const ui::LParam stored = static_cast<ui::LParam>(color) + 1;
  // Setting the same colour again costs no repaint, so this can be called repeatedly without
  // flicker.
  if (ui::GetWindowLongPtr(swatch, ui::GWLP_USERDATA) == stored) return;
  // Stored before the window is invalidated, because the paint that follows reads the colour from
  // here.
  ui::SetWindowLongPtr(swatch, ui::GWLP_USERDATA, stored);
  ui::InvalidateRect(swatch);
}

}  // namespace viewer
