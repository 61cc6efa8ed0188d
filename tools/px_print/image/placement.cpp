// Print size and position of an image on the platen.
#include "image/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pxprint {
namespace {

// Works out an image's print size in inches, then its pixel rectangle on a page that is the platen
// at device resolution. PlaceImage centres each coordinate the request leaves out and rounds sizes
// and corners to pixels separately; the cut and outside flags come from those rounded pixels.
// Rounding is to the nearest pixel, with halves going away from zero.
std::int32_t Pixels(double inches, std::int32_t dpi) { return static_cast<std::int32_t>(std::lround(inches * dpi)); }

}  // namespace

Placement PlaceImage(std::int32_t width, std::int32_t height, double dpiX, double dpiY, const PlatenArea& platen,
                     const PlacementRequest& request) {
  Placement p;
  const double naturalWidth = width / dpiX, naturalHeight = height / dpiY;
  // One factor for both directions keeps the proportions; a width wins over a height, and either
  // wins over fit. A 5 x 2 inch image on a 10 x 8 inch platen fits at min(2, 4) = 2 and prints 10
  // x 4 inches.
  double scale = 1.0;
  if (request.widthInches)
    scale = *request.widthInches / naturalWidth;
  else if (request.heightInches)
    scale = *request.heightInches / naturalHeight;
  else if (request.fit)
    scale = std::min(platen.widthInches / naturalWidth, platen.heightInches / naturalHeight);
  p.widthInches = naturalWidth * scale;
  p.heightInches = naturalHeight * scale;
  p.leftInches = request.leftInches.value_or((platen.widthInches - p.widthInches) / 2);
  p.topInches = request.topInches.value_or((platen.heightInches - p.heightInches) / 2);

  p.pageWidth = std::max(1, Pixels(platen.widthInches, platen.dpiX));
  p.pageHeight = std::max(1, Pixels(platen.heightInches, platen.dpiY));
  // A very thin print can round to zero pixels; it keeps at least one, so the image always has a
  // size to be resampled to.
  p.pixelWidth = std::max(1, Pixels(p.widthInches, platen.dpiX));
  p.pixelHeight = std::max(1, Pixels(p.heightInches, platen.dpiY));
  p.left = Pixels(p.leftInches, platen.dpiX);
  p.top = Pixels(p.topInches, platen.dpiY);
  // A print that ends exactly at the platen's edge is not cut, while one that starts exactly there
  // is outside. Whatever is outside is also cut, so test outside first where the two need
  // different handling.
  p.cut = p.left < 0 || p.top < 0 || p.left + p.pixelWidth > p.pageWidth || p.top + p.pixelHeight > p.pageHeight;
  p.outside = p.left >= p.pageWidth || p.top >= p.pageHeight || p.left + p.pixelWidth <= 0 ||
              p.top + p.pixelHeight <= 0;
  return p;
}

std::string Inches(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string NothingOnThePlaten(const Placement& at, const PlatenArea& platen) {
  return "the placement leaves nothing on the platen: the print (" + Inches(at.widthInches) + " x " +
         Inches(at.heightInches) + " in) has its top-left corner " + Inches(at.leftInches) +
         " in from the platen's left and " + Inches(at.topInches) + " in from its top, and the platen is " +
         Inches(platen.widthInches) + " x " + Inches(platen.heightInches) +
         " in; choose an --offset that puts part of it on the platen";
}

}  // namespace pxprint
