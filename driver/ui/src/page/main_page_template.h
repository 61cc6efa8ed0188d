// Dialog 104, the main setting page, and its control identifiers.
#pragma once

#include "platform/ui/dialog_template.h"

namespace ui_plugin {

enum MainPageControl : int {
  kJobComment = 1003,
  kPlatenList = 1008,
  kAdvancedButton = 1082,
  kDefaultButton = 1081,
  kContrastSlider = 1105,
  kContrastValue = 1136,
  kHelpText = 1106,
  kMousePosition = 1107,
  kSaturationSlider = 1125,
  kSaturationValue = 1133,
  kMaskSlider = 1129,
  kHighlightSlider = 1130,
  kBlackInk = 1148,
  kColorMatching = 1149,
  kWhiteOnly = 1161,
  kColorWhite = 1162,
  kColorOnly = 1163,
};

const platform::ui::DialogTemplate& MainPageTemplate();
// Makes the template dialog resource 104 of the plug-in module.
void RegisterMainPageTemplate();

}  // namespace ui_plugin
