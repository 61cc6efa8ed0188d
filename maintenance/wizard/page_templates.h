// The dialog templates of the wizard's pages and of the two print-example
// dialogs, in dialog units. Their texts are set from the string table when
// a page becomes active; only the head labels of the firing pages are fixed.
#pragma once

#include "platform/ui/dialog_template.h"

namespace maint {

// Template identifiers, which are also the pages' targets in the wizard.
enum PageTemplateId : int {
  kMainPageId = 102,
  kFire1Id = 129,
  kFire2Id = 130,
  kFire3Id = 131,
  kFire4Id = 132,
  kFire5Id = 133,
  kFire6Id = 134,
  kLog1Id = 135,
  kLog2Id = 136,
  kPos1Id = 137,
  kPos2Id = 138,
  kPos3Id = 139,
  kPos4Id = 140,
  kPos5Id = 141,
  kPos6Id = 142,
  kFireExample1Id = 196,
  kFireExample2Id = 197,
  kLogProgressId = 189,
};

// Controls the pages share.
inline constexpr int kPictureControl = 1060;
inline constexpr int kBackToTopButton = 1002;
inline constexpr int kExampleButton = 1017;
inline constexpr int kYesRadio = 1036;
inline constexpr int kNoRadio = 1021;
inline constexpr int kReadjustButton = 1022;

const platform::ui::DialogTemplate& MainPageTemplate();
// Steps 1 to 6 of the firing adjustment and of the alignment (`step` 1..6).
const platform::ui::DialogTemplate& FirePageTemplate(int step);
const platform::ui::DialogTemplate& PosPageTemplate(int step);
const platform::ui::DialogTemplate& LogPageTemplate(int page);  // 1 or 2
const platform::ui::DialogTemplate& FireExampleTemplate(int which);  // 1 or 2
const platform::ui::DialogTemplate& LogProgressTemplate();

}  // namespace maint
