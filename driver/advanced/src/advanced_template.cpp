// The advanced dialog's template, as its resource lays it out.
#include "advanced_template.h"

#include <string>

#include "platform/ui/styles.h"

namespace advanced {
namespace {

namespace ui = platform::ui;
namespace item = platform::ui::item;

std::u16string Digits(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// The English captions are defaults that SetDialogTexts replaces when a string loads; the scale
// digits are final. Items are given as x, y, width and height.
std::vector<ui::ControlTemplate> Controls() {
  std::vector<ui::ControlTemplate> c = {
      item::Label(kWhiteMaskTitle, u"White Mask (effective for Color+White and White Only)", 8, 11, 254, 8),
      item::CheckBox(kTransparentOn, u"Transparent Color :", 19, 30, 87, 10),
      item::ComboBox(kColorList, 109, 28, 126, 244,
                     ui::CBS_DROPDOWNLIST | ui::CBS_OWNERDRAWFIXED | ui::WS_VSCROLL | ui::WS_TABSTOP),
      item::PushButton(kCustomColorButton, u"Custom Color", 237, 28, 90, 14),
      // Labels reach to their slider, wide enough for every language's text;
      // a longer one breaks onto a second line below.
      item::Label(kToleranceLabel, u"Tolerance :", 19, 64, 84, 8),
      item::Trackbar(kToleranceSlider, 103, 61, 105, 15),
  };
  // One x per label, set by hand to sit above the slider's marks. Label i shows i * 10, so i = 3
  // puts "30" at x = 161. A change of the slider's range or width needs new values here.
  const int toleranceX[] = {110, 125, 143, 161, 178, 196};
  for (int i = 0; i < 6; ++i)
    c.push_back(item::Label(kToleranceScaleFirst + i, Digits((i * 10)), toleranceX[i], 51,
                            i == 0 ? 8 : 9, 8));
  // The box is only a frame, disabled so that nobody can type in it. The number is the label added
  // next, which lies inside it.
  c.push_back(item::EditBox(kToleranceFrame, 214, 61, 21, 15).Disabled());
  c.push_back(item::Label(kToleranceValue, u"", 219, 64, 9, 10));
  c.push_back(item::Label(kChokeLabel, u"Choke Width :", 19, 96, 84, 8));
  c.push_back(item::Trackbar(kChokeSlider, 103, 92, 132, 15));
  // One label for each choke position, 0 to 10, matching the range set in OnInitDialog.
  const int chokeX[] = {110, 121, 133, 144, 155, 167, 178, 190, 201, 212, 222};
  for (int i = 0; i < 11; ++i)
    c.push_back(item::Label(kChokeScale[i], Digits((i)), chokeX[i], 81, 8, 8));
  // Hidden, though OnMouseMove keeps writing the mouse coordinates into it.
  c.push_back(item::Label(kMousePosition, u"", 255, 193, 57, 23).Hidden());
  c.push_back(item::Label(kColorInkTitle, u"CMYK Color Inks (effective for Color Only)", 8, 125, 210, 8));
  c.push_back(item::Label(kInkVolumeLabel, u"Ink Volume (CMYK) :", 19, 156, 84, 8));
  c.push_back(item::Trackbar(kInkVolumeSlider, 103, 152, 132, 15));
  // The scale runs backwards: slider position 0 is labelled 10 and position 9 is labelled 1.
  const int inkX[] = {108, 122, 135, 148, 161, 174, 187, 200, 212, 225};
  for (int i = 0; i < 10; ++i)
    c.push_back(item::Label(kInkScaleFirst + i, Digits((10 - i)), inkX[i], 142, i == 0 ? 9 : 8, 8));
  c.push_back(item::CheckBox(kDoublePrinting, u"Double Printing", 19, 181, 99, 10));
  c.push_back(item::CheckBox(kYellowBlackPrinting, u"Yellow / Black Printing", 19, 199, 117, 10));
  c.push_back(item::CheckBox(kMultiPass, u"Multi-Pass Printing", 19, 223, 133, 10));
  c.push_back(item::CheckBox(kUniDirectional, u"Uni-Directional Printing", 19, 239, 133, 10));
  c.push_back(item::Label(kHelpText, u"", 8, 254, 303, 51));
  c.push_back(item::PushButton(kOkButton, u"OK", 193, 313, 50, 14));
  c.push_back(item::PushButton(kCancelButton, u"Cancel", 252, 313, 50, 14));
  return c;
}

}  // namespace

// Built on the first call and kept until the library goes, so the returned reference stays valid
// for each dialog constructed from it.
const ui::DialogTemplate& AdvancedTemplate() {
  static const ui::DialogTemplate kTemplate =
      ui::DialogTemplate(1001, u"Quorvex PX-315 Advanced menu", 334, 332, Controls()).WithFont({u"MS Shell Dlg", 8});
  return kTemplate;
}

}  // namespace advanced
