// Dialog templates in dialog units, and their conversion to pixels.
//
// A template is written like the resource it stands for:
//
//   using namespace ui::item;
//   const DialogTemplate kTemplate =
//       DialogTemplate(129, u"Quorvex PX Printer", 210, 65,
//                      {Label(1000, u"Missing PXQuick Dll module.", 55, 17, 137, 17),
//                       DefPushButton(IDOK, u"OK", 75, 44, 58, 14)})
//           .WithFont({u"MS Shell Dlg", 8});
//
// The item statements live in namespace item, apart from the control
// wrappers of the same names (controls.h).
//
// Dialog units are converted with the base units of the dialog's font: a
// horizontal unit is a quarter of the average character width, a vertical
// unit an eighth of the character height (rounded as the system rounds).
// The layer's fonts are described by their point size alone, at 96 pixels
// per inch: a font of p points has the base units round(6p / 8) by
// round(13p / 8), so "MS Shell Dlg" 8 gives 6 x 13 and 9 gives 7 x 15.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/control_messages.h"
#include "platform/ui/font.h"
#include "platform/ui/styles.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

// One control: its class, identifier, text, place in dialog units and
// styles. WS_CHILD is always added.
struct ControlTemplate {
  std::string className;
  int id = -1;
  std::u16string text;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t style = WS_VISIBLE;
  std::uint32_t exStyle = 0;

  ControlTemplate Hidden() const { return With(style & ~WS_VISIBLE, exStyle); }
  ControlTemplate Disabled() const { return With(style | WS_DISABLED, exStyle); }
  ControlTemplate Group() const { return With(style | WS_GROUP, exStyle); }
  // Without WS_GROUP, which labels carry: a label between radio buttons
  // then leaves their group whole.
  ControlTemplate NotGroup() const { return With(style & ~WS_GROUP, exStyle); }
  ControlTemplate Style(std::uint32_t more) const { return With(style | more, exStyle); }
  ControlTemplate ExStyle(std::uint32_t more) const { return With(style, exStyle | more); }

 private:
  ControlTemplate With(std::uint32_t s, std::uint32_t ex) const {
    ControlTemplate c = *this;
    c.style = s;
    c.exStyle = ex;
    return c;
  }
};

struct DialogTemplate {
  DialogTemplate() = default;
  DialogTemplate(int templateId, std::u16string text, int width, int height,
                 std::vector<ControlTemplate> items = {})
      : id(templateId), caption(std::move(text)), cx(width), cy(height), controls(std::move(items)) {}

  DialogTemplate WithFont(Font f) const {
    DialogTemplate t = *this;
    t.font = std::move(f);
    return t;
  }
  DialogTemplate WithStyle(std::uint32_t s, std::uint32_t ex = 0) const {
    DialogTemplate t = *this;
    t.style = s;
    t.exStyle = ex;
    return t;
  }
  DialogTemplate At(int left, int top) const {
    DialogTemplate t = *this;
    t.x = left;
    t.y = top;
    return t;
  }

  int id = 0;  // the template's resource identifier
  std::u16string caption;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; the size is the client area's
  std::uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  std::uint32_t exStyle = 0;
  Font font;
  std::vector<ControlTemplate> controls;
};

// The style of a template used as a property-sheet page.
inline constexpr std::uint32_t kPageStyle = WS_CHILD | DS_CONTROL;

// The items, as the resource statements of the same names make them.
namespace item {

ControlTemplate Label(int id, std::u16string text, int x, int y, int cx, int cy, std::uint32_t style = SS_LEFT);
ControlTemplate Picture(int id, int x, int y, int cx, int cy);   // shows a bitmap (STM_SETIMAGE)
ControlTemplate IconControl(int id, int x, int y, int cx, int cy);  // shows an icon (STM_SETICON)
ControlTemplate PushButton(int id, std::u16string text, int x, int y, int cx, int cy);
ControlTemplate DefPushButton(int id, std::u16string text, int x, int y, int cx, int cy);
ControlTemplate CheckBox(int id, std::u16string text, int x, int y, int cx, int cy);
ControlTemplate RadioButton(int id, std::u16string text, int x, int y, int cx, int cy);
ControlTemplate GroupBox(int id, std::u16string text, int x, int y, int cx, int cy);
ControlTemplate EditBox(int id, int x, int y, int cx, int cy, std::uint32_t style = ES_AUTOHSCROLL);
// `cy` includes the opened list, as in the resources.
ControlTemplate ComboBox(int id, int x, int y, int cx, int cy, std::uint32_t style = CBS_DROPDOWNLIST);
ControlTemplate ListBox(int id, int x, int y, int cx, int cy, std::uint32_t style = LBS_NOTIFY);
ControlTemplate Trackbar(int id, int x, int y, int cx, int cy, std::uint32_t style = TBS_NOTICKS);
ControlTemplate UpDown(int id, int x, int y, int cx, int cy,
                       std::uint32_t style = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS);
ControlTemplate ProgressBar(int id, int x, int y, int cx, int cy);
ControlTemplate TabControl(int id, int x, int y, int cx, int cy);
ControlTemplate CustomControl(int id, std::string className, std::u16string text, int x, int y, int cx, int cy,
                              std::uint32_t style = 0);

}  // namespace item

// The base units (average character width and height) of a dialog font.
Size DialogBaseUnits(const Font& font);
// A rectangle in dialog units in pixels.
Rect DialogUnitsToPixels(const Font& font, const Rect& units);

}  // namespace platform::ui
