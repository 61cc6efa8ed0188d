// The job flow of a device: the printer description's command callbacks
// (resolution, platen, end of page) and the page's bands.
#pragma once

#include <cstdint>

#include "platform/oem_render.h"

namespace render {

class RenderPlugin;

// CommandCallback: the result is always 0 and the answer S_OK.
platform::HRESULT RunCommandCallback(RenderPlugin& plugin, platform::DevObj* device, std::uint32_t callbackId,
                                     std::uint32_t paramCount, std::uint32_t* params, std::int32_t* result);

// ImageProcessing: the result is TRUE when the band was taken (S_OK), FALSE
// with E_FAIL otherwise.
platform::HRESULT ProcessBand(RenderPlugin& plugin, platform::DevObj* device, std::uint8_t* bandRows,
                              platform::BitmapInfoHeader* header, platform::IPPARAMS* params,
                              std::int32_t* result);

}  // namespace render
