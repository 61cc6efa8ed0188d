// The tests' way to the plug-in as the universal driver reaches it: the
// object from its class factory, and a device of it enabled for a user's
// settings.
#pragma once

#include <vector>

#include "driver_common/private_devmode.h"
#include "host/unidrv_entries.h"
#include "k315uni.h"

namespace render::testing {

// A new plug-in object, through DllGetClassObject and its class factory.
inline platform::IPrintOemUni* NewPlugin() {
  void* out = nullptr;
  DllGetClassObject(platform::CLSID_OEMRENDER, platform::IID_IClassFactory, &out);
  auto* factory = static_cast<platform::IClassFactory*>(out);
  factory->CreateInstance(nullptr, platform::IID_IPrintOemUni, &out);
  factory->Release();
  return static_cast<platform::IPrintOemUni*>(out);
}

// Enables a device of `plugin` in `device` for `user`'s settings, with the
// universal driver's entries (kept in `unidrv`, which the device uses).
inline platform::HRESULT EnableDevice(platform::IPrintOemUni* plugin, driver::PrivateDevmode& user,
                                      std::vector<platform::DrvFn>& unidrv, platform::DevObj& device) {
  unidrv = pxprint::UnidrvEntries();
  platform::DrvEnableData unidrvData{0x00010000, static_cast<std::uint32_t>(unidrv.size()), unidrv.data()};
  platform::DevInfo devInfo{};
  device = platform::DevObj{};
  device.pOEMDM = &user;
  return plugin->EnablePDEV(&device, u"p", 0, nullptr, 0, nullptr, 0, &devInfo, &unidrvData, &device.pdevOEM);
}

}  // namespace render::testing
