// The settings plug-in object: IPrintOemUI over the sheet glue and the
// standard items.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/com/oem_ui.h"

namespace ui_plugin {

class UiPlugin final : public platform::IPrintOemUI {
 public:
  UiPlugin() = default;
  UiPlugin(const UiPlugin&) = delete;
  UiPlugin& operator=(const UiPlugin&) = delete;

  // IUnknown or IPrintOemUI; anything else: null and E_NOINTERFACE.
  platform::HRESULT QueryInterface(const platform::Guid& iid, void** out) override;
  std::uint32_t AddRef() override;
  // At 0: releases the helper, deletes the object and lowers the module's object count.
  std::uint32_t Release() override;
  // Signature 0x4D534654 and version 1 in 4 bytes; no publisher information.
  platform::HRESULT GetInfo(std::uint32_t mode, void* buffer, std::uint32_t size, std::uint32_t* needed) override;
  platform::HRESULT DevMode(std::uint32_t mode, platform::OEMDMPARAM* param) override;
  // Keeps the first helper answering IPrintOemDriverUI.
  platform::HRESULT PublishDriverInterface(platform::IUnknown* driver) override;
  platform::HRESULT CommonUIProp(std::uint32_t mode, platform::OEMCUIPPARAM* param) override;
  platform::HRESULT DocumentPropertySheets(platform::PROPSHEETUI_INFO* info, std::intptr_t lParam) override;
  platform::HRESULT DevicePropertySheets(platform::PROPSHEETUI_INFO* info, std::intptr_t lParam) override;
  platform::HRESULT DevQueryPrintEx(void*, void*, void*, void*) override { return platform::E_NOTIMPL; }
  platform::HRESULT DeviceCapabilities(void*, void*, const char16_t*, std::uint16_t, void*, void*, void*,
                                       std::uint32_t, std::uint32_t*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT UpgradePrinter(std::uint32_t, void*) override { return platform::E_NOTIMPL; }
  platform::HRESULT PrinterEvent(const char16_t*, int, std::uint32_t, std::intptr_t) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT DriverEvent(std::uint32_t, std::uint32_t, void*, std::intptr_t) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT QueryColorProfile(void*, void*, void*, void*, std::uint32_t, void*, std::uint32_t*,
                                      std::uint32_t*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT FontInstallerDlgProc(platform::ui::Hwnd, unsigned, platform::ui::WParam,
                                         platform::ui::LParam) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT UpdateExternalFonts(void*, void*, const char16_t*) override { return platform::E_NOTIMPL; }

 private:
  ~UiPlugin() = default;
  std::atomic<std::int32_t> refCount_{1};
  platform::IPrintOemDriverUI* helper_ = nullptr;
};

// The class factory's maker: a new object, or null when memory is short.
platform::IUnknown* CreateUiPlugin();

}  // namespace ui_plugin
