// The wizard's pictures, drawn by the tool itself: the front of the printer
// with its two platens (the paper or garment placed, the panel to look at)
// and the print examples of the firing adjustment.
#pragma once

#include "platform/ui/gdi_objects.h"

namespace maint {

// Picture identifiers.
enum PictureId : int {
  kPicPosPanelRight = 176,
  kPicFirePanelColourLeft = 178,
  kPicFirePaperWhiteHeadsLeft = 179,
  kPicFirePanelWhiteLeft = 180,
  kPicFirePaperColourRight = 181,
  kPicFirePanelColourRight = 182,
  kPicFirePaperWhiteHeadsRight = 183,
  kPicFirePanelWhiteRight = 184,
  kPicPosGarmentLeft = 185,
  kPicPosPanelLeft = 186,
  kPicPosGarmentRight = 187,
  kPicFirePaperColourLeft = 188,
  kPicExamplePatterns = 193,
  kPicExampleGood = 194,
  kPicExampleBad = 195,
};

// The picture's pixels; an empty image for an unknown identifier.
platform::ui::Image WizardPicture(int id);

// A bitmap of the picture (null for an unknown identifier); the caller
// deletes it.
platform::ui::BitmapHandle LoadWizardBitmap(int id);

}  // namespace maint
