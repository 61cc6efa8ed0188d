// One print job through the rendering plug-in, as the universal printer
// driver runs it: the private DEVMODE, the driver and device start, the
// document and page with the printer description's command callbacks, the
// bands, the end of page, and the release of everything.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/band_source.h"
#include "host/driver_helper.h"
#include "host/plugin_loader.h"
#include "platform/com/ddi.h"

namespace pxprint {

// The command-callback identifiers of the printer description.
inline constexpr std::uint32_t kEndOfPageCallback = 21;

struct PrintResolution {
  std::uint32_t callbackId;  // 100..107
  std::int32_t dpiX, dpiY;
};
// The eight resolutions the printer description offers, by callback.
inline constexpr PrintResolution kPrintResolutions[] = {
    {100, 600, 600}, {101, 600, 450}, {102, 300, 300}, {103, 450, 450},
    {104, 600, 300}, {105, 1200, 600}, {106, 1200, 300}, {107, 1200, 450},
};

struct PrintJobSettings {
  std::u16string printerName = u"Quorvex PX-315";
  std::u16string documentName;
  std::uint32_t jobId = 1;
  std::int32_t copies = 1;
  PrintResolution resolution = kPrintResolutions[0];
  std::uint32_t platenCallbackId = 200;
  std::int32_t bandRows = 128;
  // A stored private part of the driver (a saved DEVMODE's), merged into the
  // job's defaults; it must hold at least its header and the size it states.
  std::optional<std::vector<std::uint8_t>> storedPrivatePart;
  // Drawing functions the universal driver lacks (tests).
  std::vector<platform::DdiIndex> missingEntries;
};

struct PrintJobReport {
  bool ok = false;          // every call answered as a working job's would
  std::string error;        // the first thing that went wrong
  bool outOfMemory = false; // a call of the plug-in answered E_OUTOFMEMORY, or the spool had no memory
  std::int32_t bands = 0;   // bands handed to the plug-in
  std::vector<std::uint8_t> privatePart;  // the job's private part after the job
};

// Whether a stored private part may be handed to the plug-in: nothing when
// it holds its header and the size that header states (up to `partSize`,
// what the plug-in reported), else why not.
std::optional<std::string> CheckStoredPrivatePart(const std::vector<std::uint8_t>& stored, std::uint32_t partSize);

// Runs the job's call sequence on `plugin`, ending with the release of the
// host's reference to the object; the spool writes go to `spool`. Every
// call and its answer is told to `trace` ("EnablePDEV = S_OK"), and so is
// every call that reached the universal driver's own drawing entries.
PrintJobReport RunPrintJob(LoadedPlugin& plugin, const PrintJobSettings& settings, BandSource& page,
                           const SpoolSink& spool, const std::function<void(const std::string&)>& trace = {});

}  // namespace pxprint
