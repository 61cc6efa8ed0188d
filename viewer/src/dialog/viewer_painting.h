// The viewer's painting: separators, the preview of the platen with its
// rulers, centre cross and swatches.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/ui_types.h"
#include "viewer/vlp_file.h"

namespace viewer {

// The preview pixels of a loaded file as a picture (rows from the top).
platform::ui::Image PreviewImage(const CVlpFile& file);

// Where the preview of `previewWidth` x `previewHeight` pixels goes.
// `left`, `top`, `right`, `bottom` bound the preview area of a 16 x 18 inch
// platen (see PreviewArea); the platen of the job shrinks it, and the image
// keeps the job's physical proportions inside it, centred horizontally,
// at the area's top.
platform::ui::Rect PreviewImageRect(const platform::ui::Rect& area, const VlpJobFields& fields, int previewWidth,
                                    int previewHeight);

// The preview area of the dialog for a platen `platenHeightInch` high,
// before the platen shrinks it.
platform::ui::Rect PreviewArea(platform::ui::Hwnd dialog, float platenHeightInch);

struct ViewerPaintState {
  const CVlpFile* file = nullptr;
  const platform::ui::Image* preview = nullptr;
  int jobKind = 0;
  platform::ui::ColorRef mediaColor = 0xFFFFFF;
  platform::ui::ColorRef backgroundColor = 0;
};

// The etched lines between the groups of settings.
void PaintSeparators(platform::ui::Canvas& canvas, platform::ui::Hwnd dialog, int jobKind);

// The preview: places the ruler numbers (and, in kind 2, the background
// group under the preview), draws outline, ticks, the stretched preview and
// the centre cross, and fills the swatch of the kind. Returns the image's
// rectangle, or an empty one when nothing was drawn.
platform::ui::Rect PaintPreview(platform::ui::Canvas& canvas, platform::ui::Hwnd dialog, const ViewerPaintState& state);

}  // namespace viewer
