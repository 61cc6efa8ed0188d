// The universal driver's helper of the settings plug-in.
#include "ui_host/driver_ui_helper.h"

#include <new>

namespace pxprint {

// Implements a reference-counted helper that starts with one reference, deletes itself when the
// last is released, and counts setting updates by the item's DMPubID.
DriverUiHelper* DriverUiHelper::Create() { return new (std::nothrow) DriverUiHelper(); }

platform::HRESULT DriverUiHelper::QueryInterface(const platform::Guid& iid, void** out) {
  if (!out) return platform::E_POINTER;
  if (iid == platform::IID_IUnknown || iid == platform::IID_IPrintOemDriverUI) {
    *out = static_cast<platform::IPrintOemDriverUI*>(this);
    AddRef();
    return platform::S_OK;
  }
  *out = nullptr;
  return platform::E_NOINTERFACE;
}

std::uint32_t DriverUiHelper::AddRef() { return static_cast<std::uint32_t>(++refCount_); }

std::uint32_t DriverUiHelper::Release() {
  // The count is taken once into a local, because the object may be gone by the time the value is
  // returned.
  const std::int32_t left = --refCount_;
  if (left == 0) delete this;
  return static_cast<std::uint32_t>(left);
}

platform::HRESULT DriverUiHelper::DrvUpdateUISetting(void*, platform::OPTITEM* item, std::uint32_t, std::uint32_t) {
  if (!item) return platform::E_INVALIDARG;
  // A kind seen for the first time starts from 0; items sharing a DMPubID share one count.
  ++updates_[item->DMPubID];
  return platform::S_OK;
}

int DriverUiHelper::updates(std::uint8_t dmPubId) const {
  const auto it = updates_.find(dmPubId);
  return it == updates_.end() ? 0 : it->second;
}

}  // namespace pxprint
