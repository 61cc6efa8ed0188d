// Dialog templates: the control statements and the conversion of dialog
// units to pixels.
#include "platform/ui/dialog_template.h"

#include <cstdlib>

namespace platform::ui {
namespace {

// a * b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
  // Widened before multiplying, since the product of two ints may not fit an int.
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  // Division cuts toward zero, so a negative product is rounded as a positive one and negated: -3
  // * 6 / 4 gives -(18 + 2) / 4 = -5, mirroring 5 for +3.
  return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

// Every control starts out visible, so a hidden one needs the bit cleared in the returned record.
// WS_CHILD is left out because MakeDialog adds it.
ControlTemplate Make(const char* className, int id, std::u16string text, int x, int y, int cx, int cy,
                     std::uint32_t style, std::uint32_t exStyle = 0) {
  ControlTemplate c;
  c.className = className;
  c.id = id;
  c.text = std::move(text);
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.style = WS_VISIBLE | style;
  c.exStyle = exStyle;
  return c;
}

}  // namespace

namespace item {

// WS_GROUP makes a label end the radio group before it: RadioGroup in the data exchange stops at
// the next control with that bit.
ControlTemplate Label(int id, std::u16string text, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(kStaticClass, id, std::move(text), x, y, cx, cy, style | WS_GROUP);
}
// Starts without an image; Static::SetBitmap supplies it once the dialog exists.
ControlTemplate Picture(int id, int x, int y, int cx, int cy) {
  return Make(kStaticClass, id, u"", x, y, cx, cy, SS_BITMAP);
}
ControlTemplate IconControl(int id, int x, int y, int cx, int cy) {
  return Make(kStaticClass, id, u"", x, y, cx, cy, SS_ICON);
}
ControlTemplate PushButton(int id, std::u16string text, int x, int y, int cx, int cy) {
  return Make(kButtonClass, id, std::move(text), x, y, cx, cy, BS_PUSHBUTTON | WS_TABSTOP);
}
// Enter finds this button by its type, so a dialog should have just one; with several, the first
// visible one wins.
ControlTemplate DefPushButton(int id, std::u16string text, int x, int y, int cx, int cy) {
  return Make(kButtonClass, id, std::move(text), x, y, cx, cy, BS_DEFPUSHBUTTON | WS_TABSTOP);
}
ControlTemplate CheckBox(int id, std::u16string text, int x, int y, int cx, int cy) {
  return Make(kButtonClass, id, std::move(text), x, y, cx, cy, BS_AUTOCHECKBOX | WS_TABSTOP);
}
// Sets neither WS_GROUP nor WS_TABSTOP. Without a tab stop added to its style, Tab passes the
// button by, and two adjoining groups run together unless the second one's first button is given
// WS_GROUP.
ControlTemplate RadioButton(int id, std::u16string text, int x, int y, int cx, int cy) {
  return Make(kButtonClass, id, std::move(text), x, y, cx, cy, BS_AUTORADIOBUTTON);
}
// Has no WS_GROUP either, so a box listed among radio buttons does not split their group.
ControlTemplate GroupBox(int id, std::u16string text, int x, int y, int cx, int cy) {
  return Make(kButtonClass, id, std::move(text), x, y, cx, cy, BS_GROUPBOX);
}
ControlTemplate EditBox(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(kEditClass, id, u"", x, y, cx, cy, style | WS_TABSTOP, WS_EX_CLIENTEDGE);
}
ControlTemplate ComboBox(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(kComboBoxClass, id, u"", x, y, cx, cy, style | WS_VSCROLL | WS_TABSTOP);
}
ControlTemplate ListBox(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(kListBoxClass, id, u"", x, y, cx, cy, style | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
}
ControlTemplate Trackbar(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(kTrackbarClass, id, u"", x, y, cx, cy, style | WS_TABSTOP);
}
// Not a tab stop, since the user tabs to its buddy. With UDS_AUTOBUDDY it must directly follow
// that buddy in the template's list.
ControlTemplate UpDown(int id, int x, int y, int cx, int cy, std::uint32_t style) {
  return Make(kUpDownClass, id, u"", x, y, cx, cy, style);
}
ControlTemplate ProgressBar(int id, int x, int y, int cx, int cy) {
  return Make(kProgressClass, id, u"", x, y, cx, cy, 0);
}
ControlTemplate TabControl(int id, int x, int y, int cx, int cy) {
  return Make(kTabControlClass, id, u"", x, y, cx, cy, WS_TABSTOP);
}
// Adds no style besides WS_VISIBLE, so the caller passes WS_TABSTOP if Tab is to reach the
// control.
ControlTemplate CustomControl(int id, std::string className, std::u16string text, int x, int y, int cx, int cy,
                              std::uint32_t style) {
  ControlTemplate c = Make("", id, std::move(text), x, y, cx, cy, style);
  // Make takes a C string, so the owned name is moved in afterwards.
  c.className = std::move(className);
  return c;
}

}  // namespace item

// Scales a 6 by 13 pixel base at 8 points, which also stands in for a missing size. Adding 4
// before dividing by 8 rounds to the nearest: 9 points gives 58 / 8 = 7 and 121 / 8 = 15.
Size DialogBaseUnits(const Font& font) {
  const int points = font.points > 0 ? font.points : 8;
  return Size{(6 * points + 4) / 8, (13 * points + 4) / 8};
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height. At 8 points, 50 by 14 units become 75 by 23 pixels, the height rounded up from 22.75.
Rect DialogUnitsToPixels(const Font& font, const Rect& units) {
  const Size base = DialogBaseUnits(font);
  return Rect{MulDiv(units.left, base.cx, 4), MulDiv(units.top, base.cy, 8), MulDiv(units.right, base.cx, 4),
              MulDiv(units.bottom, base.cy, 8)};
}

}  // namespace platform::ui
