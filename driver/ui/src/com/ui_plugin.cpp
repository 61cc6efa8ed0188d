// The settings plug-in object.
#include "com/ui_plugin.h"

#include <cstring>
#include <new>

#include "driver_common/com_skeleton.h"
#include "driver_common/devmode_handler.h"
#include "driver_common/private_devmode.h"
#include "platform/base/last_error.h"
#include "sheet/sheet_pages.h"
#include "sheet/standard_items.h"

namespace ui_plugin {

using namespace platform;

// Implements the reference-counted settings object, which answers queries about itself and passes
// sheet work to free functions of the same names. The count starts at 1, so whoever creates the
// object owns the first reference. PublishDriverInterface stores a helper in helper_,
// DocumentPropertySheets hands it on, and the last Release gives it back.
HRESULT UiPlugin::QueryInterface(const Guid& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IPrintOemUI) {
    *out = static_cast<IPrintOemUI*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

std::uint32_t UiPlugin::AddRef() { return static_cast<std::uint32_t>(++refCount_); }

std::uint32_t UiPlugin::Release() {
  // Kept in a local, because after the delete refCount_ no longer exists to be read for the return
  // value.
  const std::int32_t left = --refCount_;
  if (left == 0) {
    if (helper_) helper_->Release();
    delete this;
    --driver::Module().objectCount;
  }
  return static_cast<std::uint32_t>(left);
}

HRESULT UiPlugin::GetInfo(std::uint32_t mode, void* buffer, std::uint32_t size, std::uint32_t* needed) {
  if (!needed || (mode != 1 && mode != 3 && mode != 4)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  *needed = 4;
  if (size < 4 || !buffer) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return E_FAIL;
  }
  // Comes after the size check: mode 4 with size 0 reports 4 bytes needed, with a large enough
  // buffer 0.
  if (mode == 4) {
    *needed = 0;
    SetLastError(ERROR_NOT_SUPPORTED);
    return E_FAIL;
  }
  const std::uint32_t value = mode == 1 ? driver::kDriverSignature : 1u;
  std::memcpy(buffer, &value, sizeof value);
  return S_OK;
}

HRESULT UiPlugin::DevMode(std::uint32_t mode, OEMDMPARAM* param) { return driver::HandleDevMode(mode, param); }

HRESULT UiPlugin::PublishDriverInterface(IUnknown* driver) {
  if (helper_) return S_OK;
  if (!driver) return E_FAIL;
  void* helper = nullptr;
  // The reference gained here is kept until the last Release.
  if (Failed(driver->QueryInterface(IID_IPrintOemDriverUI, &helper)) || !helper) {
    helper_ = nullptr;
    return E_FAIL;
  }
  helper_ = static_cast<IPrintOemDriverUI*>(helper);
  return S_OK;
}

// The qualification is essential: the bare name would find this method and recurse forever.
HRESULT UiPlugin::CommonUIProp(std::uint32_t mode, OEMCUIPPARAM* param) { return ui_plugin::CommonUIProp(mode, param); }

HRESULT UiPlugin::DocumentPropertySheets(PROPSHEETUI_INFO* info, std::intptr_t lParam) {
  return ui_plugin::DocumentPropertySheets(info, lParam, helper_);
}

HRESULT UiPlugin::DevicePropertySheets(PROPSHEETUI_INFO* info, std::intptr_t lParam) {
  return ui_plugin::DevicePropertySheets(info, lParam);
}

IUnknown* CreateUiPlugin() { return new (std::nothrow) UiPlugin(); }

}  // namespace ui_plugin
