// The rendering plug-in object's methods.
#include "com/render_plugin.h"

#include <cstring>
#include <new>
#include <string_view>

#include "com/entry_guard.h"
#include "device/hook_table.h"
#include "device/oem_pdev.h"
#include "driver_common/com_skeleton.h"
#include "driver_common/debug_print.h"
#include "driver_common/devmode_handler.h"
#include "driver_common/private_devmode.h"
#include "job/job_flow.h"
#include "platform/base/last_error.h"

namespace render {
namespace {

using platform::HRESULT;

// The names GetImplementedMethod answers S_OK for. The list claims more
// than the plug-in implements; those methods answer E_NOTIMPL.
constexpr std::string_view kImplementedMethods[] = {
    "CommandCallback", "Compression",     "DevMode",           "DisableDriver",      "DisablePDEV",
    "DownloadCharGlyph", "DownloadFontHeader", "DriverDMS",    "EnableDriver",       "EnablePDEV",
    "FilterGraphics",  "GetInfo",         "HalftonePattern",   "ImageProcessing",    "MemoryUsage",
    "OutputCharStr",   "SendFontCmd",     "ResetPDEV",         "TextOutAsBitmap",    "TTDownloadMethod",
    "TTYGetInfo",
};
// The count is kept by hand: adding or removing a name without changing 21 stops the build.
static_assert(std::size(kImplementedMethods) == 21);

// The HRESULT is E_FAIL whatever the cause, so the caller learns the reason only from the last
// error, which is set here before returning.
HRESULT Fail(std::uint32_t error) {
  platform::SetLastError(error);
  return platform::E_FAIL;
}

}  // namespace

// refCount_ starts at 1, so the caller owns the first reference and gives it back with Release,
// without an AddRef of its own.
platform::IUnknown* CreateRenderPlugin() { return new (std::nothrow) RenderPlugin(); }

// Both identifiers yield the same IPrintOemUni pointer, so the object keeps one COM identity
// whichever interface is asked for.
HRESULT RenderPlugin::QueryInterface(const platform::Guid& iid, void** out) {
  if (iid == platform::IID_IUnknown || iid == platform::IID_IPrintOemUni) {
    *out = static_cast<platform::IPrintOemUni*>(this);
    // The pointer handed out carries its own reference, which the caller owes a Release.
    AddRef();
    return platform::S_OK;
  }
  *out = nullptr;
  return platform::E_NOINTERFACE;
}

std::uint32_t RenderPlugin::AddRef() { return static_cast<std::uint32_t>(++refCount_); }

std::uint32_t RenderPlugin::Release() {
  // The new count is kept in a local because refCount_ must not be read again: another thread may
  // change it, or drop the last reference and delete the object in between.
  const std::int32_t left = --refCount_;
  if (left != 0) return static_cast<std::uint32_t>(left);
  // The defaulted destructor does not release the helper, so this has to come before the delete.
  // After the delete only the module's counter is touched, never a member.
  DropHelper();
  delete this;
  --driver::Module().objectCount;
  return 0;
}

// Both DisableDriver and the last Release come through here. Clearing the pointer makes the second
// call do nothing, so the helper is released once, and it lets PublishDriverInterface accept a new
// helper afterwards.
void RenderPlugin::DropHelper() {
  if (helper_) helper_->Release();
  helper_ = nullptr;
}

// The needed size is written before the buffer is checked, so a caller can ask with a null buffer,
// read 4 from `needed` although the call fails, and call again with 4 bytes.
HRESULT RenderPlugin::GetInfo(std::uint32_t mode, void* buffer, std::uint32_t size, std::uint32_t* needed) {
  if (!needed) return Fail(platform::ERROR_INVALID_PARAMETER);
  switch (mode) {
    case platform::OEMGI_GETSIGNATURE:
    case platform::OEMGI_GETVERSION: {
      *needed = 4;
      if (!buffer || size < 4) return Fail(platform::ERROR_INSUFFICIENT_BUFFER);
      const std::uint32_t value =
          mode == platform::OEMGI_GETSIGNATURE ? driver::kDriverSignature : driver::kPrivateDevmodeVersion;
      // Copying bytes makes no demand on the alignment of the caller's buffer.
      std::memcpy(buffer, &value, sizeof value);
      return platform::S_OK;
    }
    case platform::OEMGI_GETPUBLISHERINFO:
      *needed = 8;
      // This returns E_FAIL directly and not through Fail, so the last error keeps its earlier
      // value.
      return platform::E_FAIL;
  }
  // An unknown mode ends here with `*needed` left as the caller had it.
  return Fail(platform::ERROR_INVALID_PARAMETER);
}

HRESULT RenderPlugin::DevMode(std::uint32_t mode, platform::OEMDMPARAM* param) {
  return driver::HandleDevMode(mode, param);
}

// The table handed out has static storage, so the caller has nothing to free and may keep the
// pointer while the module is loaded. `enableData` must not be null.
HRESULT RenderPlugin::EnableDriver(std::uint32_t, std::uint32_t, platform::DrvEnableData* enableData) {
  enableData->iDriverVersion = platform::kPrinterDriverVersion;
  enableData->c = kHookCount;
  enableData->pdrvfn = HookTable();
  return platform::S_OK;
}

// From here on helper() is null, and FilterGraphics writes nothing until PublishDriverInterface is
// called again.
HRESULT RenderPlugin::DisableDriver() {
  DropHelper();
  return platform::S_OK;
}

HRESULT RenderPlugin::EnablePDEV(platform::DevObj*, const char16_t*, std::uint32_t, void**, std::uint32_t,
                                 platform::GdiInfo*, std::uint32_t, platform::DevInfo* devInfo,
                                 platform::DrvEnableData* unidrvEntries, void** oemPdev) {
  // The entry pointers are copied into the new state, so it keeps no reference to the enable data.
  // The result is stored in `*oemPdev` before the test, so a failed call leaves null there.
  OemPdev* pdev = CreateOemPdev(*unidrvEntries);
  *oemPdev = pdev;
  if (!pdev) {
    // As every entry of the plug-in says that memory ran out.
    platform::SetLastError(platform::ERROR_NOT_ENOUGH_MEMORY);
    return platform::E_OUTOFMEMORY;
  }
  // The flag is added with OR to keep the capabilities already set in the block.
  devInfo->flGraphicsCaps |= platform::GCAPS_ICM;
  return platform::S_OK;
}

HRESULT RenderPlugin::DisablePDEV(platform::DevObj* device) {
  // The job is ended first because DestroyOemPdev only frees the memory of the state. After a
  // ResetPDEV the old device arrives here with its session, output and layer-file writer already
  // cleared. A device without a state is fine: deleting null does nothing.
  if (OemPdev* pdev = PdevOf(device)) AbandonJob(*pdev);
  DestroyOemPdev(PdevOf(device));
  return platform::S_OK;
}

HRESULT RenderPlugin::ResetPDEV(platform::DevObj* oldDevice, platform::DevObj* newDevice) {
  OemPdev* from = PdevOf(oldDevice);
  OemPdev* to = PdevOf(newDevice);
  // When either state is missing nothing is moved, and the answer is still S_OK.
  if (from && to) {
    MovePdev(*from, *to);
    driver::DebugPrint("KQVLUNI: OEMResetPDEV: JobName=%ls\n", to->job.documentName);
  }
  return platform::S_OK;
}

HRESULT RenderPlugin::PublishDriverInterface(platform::IUnknown* driver) {
  // A helper already held is kept without a new query, so no second reference is taken that
  // DropHelper would not give back.
  if (helper_) return platform::S_OK;
  void* helper = nullptr;
  // A successful QueryInterface returns a counted pointer; that is the reference DropHelper later
  // releases.
  if (platform::Failed(driver->QueryInterface(platform::IID_IPrintOemDriverUni, &helper)) || !helper) {
    helper_ = nullptr;
    return platform::E_FAIL;
  }
  // The cast from void* is right only because the pointer was asked for under exactly this
  // interface's identifier.
  helper_ = static_cast<platform::IPrintOemDriverUni*>(helper);
  return platform::S_OK;
}

HRESULT RenderPlugin::GetImplementedMethod(const char* methodName) {
  if (!methodName) return platform::S_FALSE;
  // The comparison covers the whole name: "DevMode" matches, while "devmode" and "DevModeX" run
  // through the list and get S_FALSE.
  for (std::string_view name : kImplementedMethods)
    if (name == methodName) return platform::S_OK;
  return platform::S_FALSE;
}

HRESULT RenderPlugin::DriverDMS(void*, void*, std::uint32_t, std::uint32_t*) { return platform::E_NOTIMPL; }

HRESULT RenderPlugin::CommandCallback(platform::DevObj* device, std::uint32_t callbackId, std::uint32_t paramCount,
                                      std::uint32_t* params, std::int32_t* result) {
  // The work runs as a lambda inside GuardMethod, whose answer is returned. The plug-in itself is
  // passed along because helper() is reached through it.
  return GuardMethod(device, [&] { return RunCommandCallback(*this, device, callbackId, paramCount, params, result); });
}

// The colour table and the callback identifier are left unnamed: neither takes part in processing
// the band.
HRESULT RenderPlugin::ImageProcessing(platform::DevObj* device, std::uint8_t* bandRows,
                                      platform::BitmapInfoHeader* header, std::uint8_t*, std::uint32_t,
                                      platform::IPPARAMS* params, std::int32_t* result) {
  const HRESULT answer = GuardMethod(device, [&] { return ProcessBand(*this, device, bandRows, header, params, result); });
  // A failed call may end before `*result` is written, so it is set to 0 here; a null `result` is
  // tolerated at this point.
  if (platform::Failed(answer) && result) *result = 0;
  return answer;
}

HRESULT RenderPlugin::FilterGraphics(platform::DevObj* device, std::uint8_t* bytes, std::uint32_t length) {
  // Success is judged by the byte count alone, not by the helper's return value. With 1024 bytes
  // given and 512 written the answer is S_FALSE. Since the count starts at 0, a missing helper
  // gives S_FALSE too, except for a length of 0, which gives S_OK.
  std::uint32_t written = 0;
  if (helper_) helper_->DrvWriteSpoolBuf(device, bytes, length, &written);
  return written == length ? platform::S_OK : platform::S_FALSE;
}

// This method and those below it down to TextOutAsBitmap leave their output parameters untouched,
// so nothing in them may be read after E_NOTIMPL.
HRESULT RenderPlugin::Compression(platform::DevObj*, std::uint8_t*, std::uint8_t*, std::uint32_t, std::uint32_t,
                                  std::int32_t*) {
  return platform::E_NOTIMPL;
}
HRESULT RenderPlugin::HalftonePattern(platform::DevObj*, std::uint8_t*, std::uint32_t, std::uint32_t,
                                      std::uint32_t, std::uint32_t, std::uint8_t*, std::uint32_t) {
  return platform::E_NOTIMPL;
}
HRESULT RenderPlugin::MemoryUsage(platform::DevObj*, platform::OemMemoryUsage*) { return platform::E_NOTIMPL; }
HRESULT RenderPlugin::TTYGetInfo(platform::DevObj*, std::uint32_t, void*, std::uint32_t, std::uint32_t*) {
  return platform::E_NOTIMPL;
}
HRESULT RenderPlugin::DownloadFontHeader(platform::DevObj*, platform::UniFontObj*, std::uint32_t*) {
  return platform::E_NOTIMPL;
}
HRESULT RenderPlugin::DownloadCharGlyph(platform::DevObj*, platform::UniFontObj*, std::uint32_t, std::uint32_t*,
                                        std::uint32_t*) {
  return platform::E_NOTIMPL;
}
HRESULT RenderPlugin::TTDownloadMethod(platform::DevObj*, platform::UniFontObj*, std::uint32_t*) {
  return platform::E_NOTIMPL;
}
HRESULT RenderPlugin::OutputCharStr(platform::DevObj*, platform::UniFontObj*, std::uint32_t, std::uint32_t, void*) {
  return platform::E_NOTIMPL;
}
HRESULT RenderPlugin::SendFontCmd(platform::DevObj*, platform::UniFontObj*, platform::FontInvocation*) {
  return platform::E_NOTIMPL;
}
HRESULT RenderPlugin::TextOutAsBitmap(platform::SurfObj*, platform::StrObj*, platform::FontObj*, platform::ClipObj*,
                                      platform::RectL*, platform::RectL*, platform::BrushObj*, platform::BrushObj*,
                                      platform::PointL*, std::uint32_t) {
  return platform::E_NOTIMPL;
}

}  // namespace render
