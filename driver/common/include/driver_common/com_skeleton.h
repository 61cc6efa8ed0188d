// The COM skeleton both plug-ins share: the module's counters, the class
// factory and the two exported entries' bodies.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/com/com.h"

namespace driver {

// The module's globals: its instance handle (kept on process attach) and the
// counters that decide whether it may be unloaded, changed only atomically.
struct ModuleState {
  void* moduleInstance = nullptr;
  std::atomic<std::int32_t> objectCount{0};  // live plug-in objects
  std::atomic<std::int32_t> lockCount{0};    // outstanding LockServer(true)
};
ModuleState& Module();

// Process attach: keeps the instance; nothing else.
void ModuleAttach(void* instance);

// Makes the module's plug-in object with a reference count of 1 and no
// helper; null when memory is short.
using CreatePluginObject = platform::IUnknown* (*)();

// The class factory: IUnknown and IClassFactory over one CreatePluginObject.
class PluginClassFactory final : public platform::IClassFactory {
 public:
  explicit PluginClassFactory(CreatePluginObject create) : create_(create) {}

  platform::HRESULT QueryInterface(const platform::Guid& iid, void** out) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  // Refuses an outer object (CLASS_E_NOAGGREGATION); otherwise makes the
  // object, counts it and answers its QueryInterface (a refused interface
  // destroys the new object again).
  platform::HRESULT CreateInstance(platform::IUnknown* outer, const platform::Guid& iid, void** out) override;
  platform::HRESULT LockServer(std::int32_t lock) override;

 private:
  ~PluginClassFactory() = default;
  std::atomic<std::int32_t> refCount_{1};
  CreatePluginObject create_;
};

// DllGetClassObject: CLASS_E_CLASSNOTAVAILABLE (out untouched) for a class
// other than `ownClass`; otherwise a new factory's answer to `iid`, of which
// the caller then holds the only reference.
platform::HRESULT GetPluginClassObject(const platform::Guid& ownClass, CreatePluginObject create,
                                       const platform::Guid& classId, const platform::Guid& iid, void** out);

// DllCanUnloadNow: S_OK when no object lives and no lock is held, else S_FALSE.
platform::HRESULT CanUnloadPluginNow();

}  // namespace driver
