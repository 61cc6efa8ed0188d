// The class factory and the module counters of a plug-in.
#include "driver_common/com_skeleton.h"

#include <new>

namespace driver {

// Hands out plug-in objects through a class factory and keeps the counts that decide unloading.
// GetPluginClassObject makes a factory, whose CreateInstance makes the object and raises
// objectCount; LockServer moves lockCount, and CanUnloadPluginNow reads both from this one shared
// state.
ModuleState& Module() {
  static ModuleState state;
  return state;
}

void ModuleAttach(void* instance) { Module().moduleInstance = instance; }

platform::HRESULT PluginClassFactory::QueryInterface(const platform::Guid& iid, void** out) {
  if (iid == platform::IID_IUnknown || iid == platform::IID_IClassFactory) {
    *out = static_cast<platform::IClassFactory*>(this);
    AddRef();
    return platform::S_OK;
  }
  *out = nullptr;
  return platform::E_NOINTERFACE;
}

std::uint32_t PluginClassFactory::AddRef() { return static_cast<std::uint32_t>(++refCount_); }

std::uint32_t PluginClassFactory::Release() {
  // The decrement's own result is tested, not a second read of refCount_, so just one thread can
  // see 0 and delete the factory.
  const std::int32_t left = --refCount_;
  if (left != 0) return static_cast<std::uint32_t>(left);
  delete this;
  return 0;
}

platform::HRESULT PluginClassFactory::CreateInstance(platform::IUnknown* outer, const platform::Guid& iid,
                                                     void** out) {
  if (outer) return platform::CLASS_E_NOAGGREGATION;
  platform::IUnknown* object = create_();
  if (!object) return platform::E_OUTOFMEMORY;
  ++Module().objectCount;
  const platform::HRESULT hr = object->QueryInterface(iid, out);
  // Gives up the creation reference: after a successful QueryInterface the caller's reference
  // remains, after a refusal none does.
  object->Release();
  return hr;
}

platform::HRESULT PluginClassFactory::LockServer(std::int32_t lock) {
  if (lock)
    ++Module().lockCount;
  else
    --Module().lockCount;
  return platform::S_OK;
}

platform::HRESULT GetPluginClassObject(const platform::Guid& ownClass, CreatePluginObject create,
                                       const platform::Guid& classId, const platform::Guid& iid, void** out) {
  if (!(classId == ownClass)) return platform::CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) PluginClassFactory(create);
  if (!factory) return platform::E_OUTOFMEMORY;
  const platform::HRESULT hr = factory->QueryInterface(iid, out);
  // The factory starts at 1; an accepted interface makes it 2 and this leaves 1 for the caller,
  // while a refused one drops to 0 and deletes it.
  factory->Release();
  return hr;
}

platform::HRESULT CanUnloadPluginNow() {
  return Module().objectCount == 0 && Module().lockCount == 0 ? platform::S_OK : platform::S_FALSE;
}

}  // namespace driver
