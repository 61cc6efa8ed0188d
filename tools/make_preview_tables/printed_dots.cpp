// The ink model's colour path to dot counts (see printed_dots.h).
#include "printed_dots.h"

#include <cmath>

#include "ink_model.h"
#include "viewer/preview_curves.h"

namespace previewtables {

Dots PrintedDots(int r, int g, int b) {
  using namespace datafiles;
  const Inks inks = InkOf(r / 255.0, g / 255.0, b / 255.0, true);
  double c = std::pow(inks.c, kColorCalibrationPower);
  double m = std::pow(inks.m, kColorCalibrationPower);
  double y = std::pow(inks.y, kColorCalibrationPower);
  double k = std::pow(inks.k, kBlackCalibrationPower);
  // The ink limit with black kept: the colour inks give way.
  const double limit = kInkLimitPercent / 100.0;
  if (k > limit) {
    k = limit;
    c = m = y = 0;
  } else if (k + c + m + y > limit) {
    const double f = (limit - k) / (c + m + y);
    c *= f;
    m *= f;
    y *= f;
  }
  auto dots = [](double amount) { return static_cast<int>(std::lround(amount * viewer::kFullDots)); };
  return {dots(c), dots(m), dots(y), dots(k)};
}

}  // namespace previewtables
