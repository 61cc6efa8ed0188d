// The rendering plug-in object: IPrintOemUni over the per-device states.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/com/oem_render.h"

namespace render {

// The plug-in object. It keeps no per-device state (each device has its
// OemPdev), only the universal driver's helper interface.
class RenderPlugin final : public platform::IPrintOemUni {
 public:
  RenderPlugin() = default;
  RenderPlugin(const RenderPlugin&) = delete;
  RenderPlugin& operator=(const RenderPlugin&) = delete;

  // IUnknown or IPrintOemUni; anything else: null and E_NOINTERFACE.
  platform::HRESULT QueryInterface(const platform::Guid& iid, void** out) override;
  std::uint32_t AddRef() override;
  // At 0: releases the helper, deletes the object and lowers the module's object count.
  std::uint32_t Release() override;

  // Signature (0x4D534654) and version (1) in 4 bytes; publisher info: 8
  // bytes needed and E_FAIL. A missing `needed` or an unknown mode:
  // ERROR_INVALID_PARAMETER and E_FAIL; a buffer below 4 bytes:
  // ERROR_INSUFFICIENT_BUFFER and E_FAIL.
  platform::HRESULT GetInfo(std::uint32_t mode, void* buffer, std::uint32_t size, std::uint32_t* needed) override;
  platform::HRESULT DevMode(std::uint32_t mode, platform::OEMDMPARAM* param) override;
  // Hands out the 29 hooks with driver version 0x00010000.
  platform::HRESULT EnableDriver(std::uint32_t driverVersion, std::uint32_t size,
                                 platform::DrvEnableData* enableData) override;
  platform::HRESULT DisableDriver() override;
  // Creates the device's state (E_FAIL and a null state when memory is
  // short) and adds GCAPS_ICM to the device's capabilities.
  platform::HRESULT EnablePDEV(platform::DevObj* device, const char16_t* printerName, std::uint32_t patternCount,
                               void** patternSurfaces, std::uint32_t gdiInfoSize, platform::GdiInfo* gdiInfo,
                               std::uint32_t devInfoSize, platform::DevInfo* devInfo,
                               platform::DrvEnableData* unidrvEntries, void** oemPdev) override;
  platform::HRESULT DisablePDEV(platform::DevObj* device) override;
  // Moves the job of the old device to the new one (both must have a state).
  platform::HRESULT ResetPDEV(platform::DevObj* oldDevice, platform::DevObj* newDevice) override;
  // Keeps the first helper it is given; E_FAIL when `driver` has none.
  platform::HRESULT PublishDriverInterface(platform::IUnknown* driver) override;
  // S_OK for the 21 method names the plug-in claims (exact case), else S_FALSE.
  platform::HRESULT GetImplementedMethod(const char* methodName) override;
  platform::HRESULT DriverDMS(void* device, void* buffer, std::uint32_t size, std::uint32_t* needed) override;
  platform::HRESULT CommandCallback(platform::DevObj* device, std::uint32_t callbackId, std::uint32_t paramCount,
                                    std::uint32_t* params, std::int32_t* result) override;
  platform::HRESULT ImageProcessing(platform::DevObj* device, std::uint8_t* bandRows,
                                    platform::BitmapInfoHeader* header, std::uint8_t* colourTable,
                                    std::uint32_t callbackId, platform::IPPARAMS* params,
                                    std::int32_t* result) override;
  // The bytes into the spool through the helper: S_OK when all were
  // written, S_FALSE when fewer (none without a helper).
  platform::HRESULT FilterGraphics(platform::DevObj* device, std::uint8_t* bytes, std::uint32_t length) override;
  platform::HRESULT Compression(platform::DevObj*, std::uint8_t*, std::uint8_t*, std::uint32_t, std::uint32_t,
                                std::int32_t*) override;
  platform::HRESULT HalftonePattern(platform::DevObj*, std::uint8_t*, std::uint32_t, std::uint32_t,
                                    std::uint32_t, std::uint32_t, std::uint8_t*, std::uint32_t) override;
  platform::HRESULT MemoryUsage(platform::DevObj*, platform::OemMemoryUsage*) override;
  platform::HRESULT TTYGetInfo(platform::DevObj*, std::uint32_t, void*, std::uint32_t, std::uint32_t*) override;
  platform::HRESULT DownloadFontHeader(platform::DevObj*, platform::UniFontObj*, std::uint32_t*) override;
  platform::HRESULT DownloadCharGlyph(platform::DevObj*, platform::UniFontObj*, std::uint32_t, std::uint32_t*,
                                      std::uint32_t*) override;
  platform::HRESULT TTDownloadMethod(platform::DevObj*, platform::UniFontObj*, std::uint32_t*) override;
  platform::HRESULT OutputCharStr(platform::DevObj*, platform::UniFontObj*, std::uint32_t, std::uint32_t,
                                  void*) override;
  platform::HRESULT SendFontCmd(platform::DevObj*, platform::UniFontObj*, platform::FontInvocation*) override;
  platform::HRESULT TextOutAsBitmap(platform::SurfObj*, platform::StrObj*, platform::FontObj*, platform::ClipObj*,
                                    platform::RectL*, platform::RectL*, platform::BrushObj*, platform::BrushObj*,
                                    platform::PointL*, std::uint32_t) override;

  // The universal driver's helper, null until PublishDriverInterface.
  platform::IPrintOemDriverUni* helper() const { return helper_; }

 private:
  ~RenderPlugin() = default;
  void DropHelper();

  std::atomic<std::int32_t> refCount_{1};
  platform::IPrintOemDriverUni* helper_ = nullptr;
};

// A new plug-in object with one reference; null when memory is short.
platform::IUnknown* CreateRenderPlugin();

}  // namespace render
