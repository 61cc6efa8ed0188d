// The rendering plug-in's state of one device: the universal driver's own
// entries of the hooked drawing functions, the engine's two parameter
// blocks and the job's progress.
#pragma once

#include <cstdint>

#include "device/hook_table.h"
#include "k315imgprcs2.h"
#include "platform/com/ddi.h"

namespace render {

struct OutputContext;  // the job's spool output and temporary files

struct OemPdev {
  platform::DdiFunction unidrvEntry[kHookCount];  // in hook-table order; null where the universal driver has none
  ImgProcessSettings settings;
  ImgProcessJob job;
  std::int32_t firstBand;
  std::int32_t pageEnded;
  std::int32_t platenId;           // the last platen callback identifier
  std::intptr_t imageSession;      // engine session, 0 when none
  OutputContext* output;           // or null
  std::intptr_t layerFile;         // layer-file writer of the first-generation library, 0 when none
  std::int32_t useSecondGeneration;
  std::int32_t layerJob;  // the job writes a layer file instead of print data
  // A failure of the job has been reported: nothing more of it is printed
  // or reported.
  std::int32_t jobFailed;
};

// The blocks of a new device.
ImgProcessSettings DeviceDefaultSettings();
ImgProcessJob DeviceDefaultJob();

// A new device's state with the universal driver's entries looked up in its
// enable data (the first entry of each hooked index; null when missing).
// Null when memory is short.
OemPdev* CreateOemPdev(const platform::DrvEnableData& unidrvEntries);
void DestroyOemPdev(OemPdev* pdev);

// The state of the device object, or null.
OemPdev* PdevOf(const platform::DevObj* device);

// Moves the job to a new device: the whole state is copied, and the old
// device lets go of the session, the output and the layer-file writer, so
// that nothing is released twice.
void MovePdev(OemPdev& from, OemPdev& to);

}  // namespace render
