// The one place where the user's settings (the job's private DEVMODE)
// become the engine's two parameter blocks.
#pragma once

#include <cstdint>

#include "device/oem_pdev.h"
#include "driver_common/private_devmode.h"
#include "k315imgprcs2.h"

namespace render {

// The mask table: curve level and white amount by the mask level (0 or 3:
// 20, 400; 1: 0, 200; 2: 10, 300; 4: 30, 400; 5: 40, 400; any other
// leaves both), and the highlight level.
void SetMaskParams(WhiteSettings& white, const driver::PrivateDevmode& devmode);

// Maps `devmode` into the device's blocks in the driver's order; a stored
// mask level 0 with white on is rewritten as 3 in `devmode` itself. Returns
// the platen selection's code (0, -5 or -6): the job's platen is the entry
// of the device's platen identifier in the driver's platen table.
std::int32_t ApplyDevmodeToPdev(OemPdev& pdev, driver::PrivateDevmode& devmode);

// With the engine's own choice of data files off: the plug-in's folder and
// the default calibration, grey and look-up file names for the paths left
// empty.
void SetColorTablePaths(ImgProcessSettings& settings);

// The engine that prints the job: the first generation when colour matching
// is off or White Only is chosen.
bool UsesSecondGeneration(const driver::PrivateDevmode& devmode);

// Resolution indexes of a resolution callback (100..107); false for others.
bool ResolutionOfCallback(std::uint32_t callbackId, std::int32_t& x, std::int32_t& y);

}  // namespace render
