// The main setting page's template, as its resource lays it out.
#include "page/main_page_template.h"

#include <vector>

#include "platform/modules/module_location.h"
#include "platform/ui/dialog_resources.h"
#include "platform/ui/styles.h"

namespace ui_plugin {
namespace {

namespace ui = platform::ui;
namespace item = platform::ui::item;

// Builds the dialog template of the main setting page from a fixed list of controls and registers
// it as a resource of the plug-in module. Registration asks for the template, which is put
// together from the control list on first use and shared from then on. Controls listed in the
// header go by those names, while captions and the two disabled boxes behind the saturation and
// contrast values carry bare numbers. The Group marks on the first ink button and on the black ink
// box enclose the three ink choices, so a control inserted between them would join that radio
// group.
std::vector<ui::ControlTemplate> Controls() {
  return {
      item::CheckBox(kColorMatching, u"Advanced Color Matching", 15, 9, 177, 10),
      item::Label(1127, u"Job Comment :", 15, 40, 82, 8),
      item::EditBox(kJobComment, 99, 37, 105, 14, ui::ES_AUTOHSCROLL | ui::WS_TABSTOP),
      item::Label(1128, u"Platen Size :", 14, 61, 82, 8),
      item::ComboBox(kPlatenList, 99, 59, 96, 58, ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP),
      item::Label(1164, u"Ink :", 14, 90, 82, 8),
      item::RadioButton(kColorWhite, u"Color+White", 99, 90, 76, 10).Group(),
      item::RadioButton(kWhiteOnly, u"White Only", 99, 106, 85, 10),
      item::RadioButton(kColorOnly, u"Color Only", 99, 122, 85, 10),
      item::CheckBox(kBlackInk, u"Print with Black ink", 191, 90, 102, 10).Group(),
      item::Label(kMousePosition, u"", 235, 103, 39, 17).Hidden(),
      item::Label(1095, u"White Volume :", 15, 149, 82, 8),
      item::Label(1170, u"Mask :", 15, 164, 82, 8),
      item::Label(1109, u"1", 105, 149, 8, 8),
      item::Label(1113, u"2", 120, 149, 8, 8),
      item::Label(1114, u"3", 135, 149, 8, 8),
      item::Label(1115, u"4", 150, 149, 8, 8),
      item::Label(1116, u"5", 165, 149, 8, 8),
      item::Trackbar(kMaskSlider, 99, 161, 75, 15),
      item::Label(1171, u"Highlight :", 15, 195, 82, 8),
      item::Label(1117, u"0", 105, 182, 8, 8),
      item::Label(1118, u"1", 120, 182, 8, 8),
      item::Label(1119, u"2", 135, 182, 8, 8),
      item::Label(1120, u"3", 150, 182, 8, 8),
      item::Trackbar(kHighlightSlider, 99, 192, 60, 15),
      item::Label(1137, u"Color Processing :", 14, 224, 82, 8),
      item::Label(1108, u"0", 105, 224, 8, 8),
      item::Label(1071, u"10", 133, 224, 8, 8),
      item::Label(1110, u"20", 161, 224, 8, 8),
      item::Label(1111, u"30", 189, 224, 8, 8),
      item::Label(1112, u"40", 217, 224, 8, 8),
      item::Label(1126, u"Saturation :", 14, 239, 78, 9),
      item::Trackbar(kSaturationSlider, 99, 236, 129, 15),
      item::EditBox(1132, 239, 236, 18, 14).Disabled(),
      item::Label(kSaturationValue, u"", 243, 239, 8, 9),
      item::Label(1103, u"Contrast :", 14, 257, 79, 8),
      item::Trackbar(kContrastSlider, 99, 254, 129, 15),
      item::EditBox(1135, 239, 254, 18, 14).Disabled(),
      item::Label(kContrastValue, u"", 243, 257, 8, 9),
      item::Label(kHelpText, u"", 14, 277, 281, 66),
      item::PushButton(kAdvancedButton, u"Advanced", 217, 37, 78, 14),
      item::PushButton(kDefaultButton, u"Default", 217, 59, 78, 14),
  };
}

}  // namespace

// The template is a function-local static, so it is built once and its address stays the same.
// Registration passes that address on, which a template built afresh for each call could not
// support.
const ui::DialogTemplate& MainPageTemplate() {
  static const ui::DialogTemplate kTemplate = ui::DialogTemplate(104, u"MainSetting", 307, 352, Controls())
                                                  .WithFont({u"MS Shell Dlg", 9})
                                                  .WithStyle(ui::kPageStyle);
  return kTemplate;
}

void RegisterMainPageTemplate() {
  // The module is looked up from the address of a function compiled into it, so the resource is
  // attached to the plug-in and not to the program that loaded it. The number must agree with the
  // one given to the template.
  ui::RegisterDialogResource(platform::ModuleInstanceAt(reinterpret_cast<const void*>(&RegisterMainPageTemplate)),
                             104, &MainPageTemplate());
}

}  // namespace ui_plugin
