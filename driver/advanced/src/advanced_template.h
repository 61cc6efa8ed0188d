// Dialog 1001 of the advanced-settings library and its control identifiers.
#pragma once

#include "platform/ui/dialog_template.h"

namespace advanced {

enum AdvancedControl : int {
  kOkButton = 1001,
  kDoublePrinting = 1002,
  kYellowBlackPrinting = 1003,
  kUniDirectional = 1004,
  kInkVolumeSlider = 1005,
  kToleranceSlider = 1006,
  kColorList = 1007,
  kChokeSlider = 1008,
  kMultiPass = 1009,
  kCancelButton = 1010,
  kCustomColorButton = 1011,
  kWhiteMaskTitle = 1012,
  kColorInkTitle = 1013,
  kInkVolumeLabel = 1014,
  kChokeLabel = 1015,
  kToleranceLabel = 1023,
  kToleranceScaleFirst = 1024,   // 1024..1029: "0" to "50"
  kToleranceScaleLast = 1029,
  kInkScaleFirst = 1030,         // 1030..1039: "10" down to "1"
  kInkScaleLast = 1039,
  kTransparentOn = 1040,
  kMousePosition = 1042,
  kHelpText = 1043,
  kToleranceFrame = 1135,
  kToleranceValue = 1136,
};

// The choke scale's labels "0" to "10", left to right.
inline constexpr int kChokeScale[] = {1022, 1017, 1018, 1019, 1020, 1021, 1041, 1044, 1045, 1046, 1047};

const platform::ui::DialogTemplate& AdvancedTemplate();

}  // namespace advanced
