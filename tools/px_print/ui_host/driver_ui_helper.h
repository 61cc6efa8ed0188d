// The universal driver's helper handed to the settings plug-in by
// PublishDriverInterface: it takes an item's new selection into the
// driver's settings (here: it counts the updates per kind of item).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "platform/com/oem_ui.h"

namespace pxprint {

class DriverUiHelper final : public platform::IPrintOemDriverUI {
 public:
  // A new helper with one reference (the host's).
  static DriverUiHelper* Create();
  platform::HRESULT QueryInterface(const platform::Guid& iid, void** out) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  platform::HRESULT DrvGetDriverSetting(void*, const char*, void*, std::uint32_t, std::uint32_t*,
                                        std::uint32_t*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT DrvUpgradeRegistrySetting(void*, const char*, const char*) override { return platform::E_NOTIMPL; }
  // S_OK for an item; its kind (DMPubID) is counted.
  platform::HRESULT DrvUpdateUISetting(void* poemuiobj, platform::OPTITEM* item, std::uint32_t previousSel,
                                       std::uint32_t mode) override;
  int updates(std::uint8_t dmPubId) const;
  std::int32_t references() const { return refCount_; }

 private:
  DriverUiHelper() = default;
  ~DriverUiHelper() = default;
  std::atomic<std::int32_t> refCount_{1};
  std::map<std::uint8_t, int> updates_;
};

}  // namespace pxprint
