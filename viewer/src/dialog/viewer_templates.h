// The templates of the viewer's dialogs, in dialog units.
#pragma once

#include "platform/ui/dialog_template.h"

namespace viewer {

// The viewer (4000): settings on the left, the preview on the right.
const platform::ui::DialogTemplate& ViewerTemplate();
// The printer choice (4001).
const platform::ui::DialogTemplate& SelectPrinterTemplate();
// The About box (4003).
const platform::ui::DialogTemplate& AboutTemplate();

// The class of the colour swatches: each fills its client area with the
// colour kept in its user data (stored plus one; 0 paints nothing) and
// frames it in the button-face colour.
inline constexpr const char* kSwatchClass = "PxViewerSwatch";
void RegisterSwatchClass();
// Gives the swatch its colour, repainting it when the colour changed.
void SetSwatchColor(platform::ui::Hwnd swatch, platform::ui::ColorRef color);

}  // namespace viewer
