// The settings a user picks on the driver's page, written into the job's
// private DEVMODE part as the driver's page stores them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "driver_common/private_devmode.h"

namespace pxprint {

// Unset settings keep what the part holds.
struct PageSettings {
  bool colourOnly = false, whiteOnly = false, noBlack = false, multiPass = false, dither = false;
  std::optional<long> highlight, maskLevel, choke, contrast, saturation, inkVolume;
  std::optional<std::array<long, 4>> keyColour;  // red, green, blue, tolerance
  std::optional<std::u16string> comment;         // at most 17 characters
  bool any() const {
    return colourOnly || whiteOnly || noBlack || multiPass || dither || highlight || maskLevel || choke || contrast ||
           saturation || inkVolume || keyColour || comment;
  }
};

// Writes the settings into `part`. Contrast and saturation 0 are stored as
// 41, the page's "set to 0" (a stored 0 means "never set"). --dither is what
// an engineering override stores when it picks the halftone: the override
// carries the device's defaults and the white and key-colour settings of
// the page. The engine dithers colour-only jobs only; the driver's default
// look-up table under an override is the white one, so the override names
// the colour look-up, grey and contrast files of `dataFolder` (the driver folder,
// ending in its separator) that the engine would pick itself.
void ApplyPageSettings(const PageSettings& settings, driver::PrivateDevmode& part, const std::string& dataFolder);

}  // namespace pxprint
