// The per-device state: its defaults, creation and move to a new device.
#include "device/oem_pdev.h"

#include <new>

namespace render {

// The braces zero the whole block first, so each field not set below starts at 0.
ImgProcessSettings DeviceDefaultSettings() {
  ImgProcessSettings s{};
  s.autoDataFiles = 1;
  s.keyColorRadius = 50;
  s.inkLimitPercent = 180;
  s.halftoneType = 1;
  s.blackFactor = 1.0f;
  return s;
}

ImgProcessJob DeviceDefaultJob() {
  ImgProcessJob j{};
  j.compression = 1;
  j.compressionThreshold = 80;
  j.copies = 1;
  j.headMoveMode = 1;
  j.spareFlagA = 1;
  return j;
}

OemPdev* CreateOemPdev(const platform::DrvEnableData& unidrvEntries) {
  // Value initialisation zeroes the state, so the entries, the session, the output and the
  // layer-file writer start as null or 0.
  auto* pdev = new (std::nothrow) OemPdev{};
  if (!pdev) return nullptr;
  pdev->settings = DeviceDefaultSettings();
  pdev->job = DeviceDefaultJob();
  pdev->firstBand = 1;
  pdev->useSecondGeneration = 1;
  // Each slot is searched for separately, so the order of the driver's list does not matter.
  // DrvCopyBits has slot 2; found at position 7, its pointer goes to unidrvEntry[2]. A null list
  // skips the inner loop and leaves the slots null.
  for (std::size_t slot = 0; slot < kHookCount; ++slot) {
    for (std::uint32_t i = 0; i < unidrvEntries.c && unidrvEntries.pdrvfn; ++i) {
      if (unidrvEntries.pdrvfn[i].iFunc == kHookedFunctions[slot]) {
        pdev->unidrvEntry[slot] = unidrvEntries.pdrvfn[i].pfn;
        break;
      }
    }
  }
  return pdev;
}

// Only the block itself is freed; the session, output and layer-file writer must be dealt with
// beforehand, as DisablePDEV does through AbandonJob.
void DestroyOemPdev(OemPdev* pdev) { delete pdev; }

OemPdev* PdevOf(const platform::DevObj* device) {
  return device ? static_cast<OemPdev*>(device->pdevOEM) : nullptr;
}

void MovePdev(OemPdev& from, OemPdev& to) {
  // Without this test a move onto itself would clear the handles of the very job it should keep.
  if (&from == &to) return;
  // The copy overwrites what `to` held, its entries and settings included, and releases none of
  // it.
  to = from;
  from.imageSession = 0;
  from.output = nullptr;
  from.layerFile = 0;
}

}  // namespace render
