// The job flow of a device: the printer description's command callbacks
// (resolution, platen, end of page) and the page's bands.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com/oem_render.h"

namespace render {

class RenderPlugin;
struct OemPdev;

// CommandCallback: the result is always 0 and the answer S_OK.
platform::HRESULT RunCommandCallback(RenderPlugin& plugin, platform::DevObj* device, std::uint32_t callbackId,
                                     std::uint32_t paramCount, std::uint32_t* params, std::int32_t* result);

// ImageProcessing: the result is TRUE when the band was taken (S_OK), FALSE
// with E_FAIL otherwise.
platform::HRESULT ProcessBand(RenderPlugin& plugin, platform::DevObj* device, std::uint8_t* bandRows,
                              platform::BitmapInfoHeader* header, platform::IPPARAMS* params,
                              std::int32_t* result);

// The first band's open: the settings mapped, the engine chosen, the output
// and its temporary files made, the copy count asked for and the engine's
// session opened. 0 or a negative code (the job's or the engine's).
std::int32_t OpenImageProcess(OemPdev& pdev, platform::DevObj* device, platform::IPrintOemDriverUni* helper,
                              std::int32_t width);

// Closes the session and releases the output (deleting the files of streams
// that never ended): the more negative of the two codes, -2 for the marker of
// a failed output.
std::int32_t CloseImageProcess(OemPdev& pdev);

// The first failure of a job is reported; from then on nothing more of the
// job reaches the spool, and later failures are not reported again.
void ReportFailure(OemPdev& pdev, std::int32_t code);

// Releases a job whose page never ended (the device goes away): nothing more
// reaches the spool, and no temporary file stays.
void AbandonJob(OemPdev& pdev);

}  // namespace render
