// K315Uni's two exported entries and its module attach.
#include "com/render_plugin.h"
#include "driver_common/com_skeleton.h"
#include "k315uni.h"
#include "platform/modules/module_location.h"
#include "platform/com/oem_render.h"

namespace {

// Process attach.
[[gnu::constructor]] void AttachModule() {
  // The attach function hands over its own address, so the lookup goes by an address inside this
  // module and needs no module name.
  driver::ModuleAttach(platform::ModuleInstanceAt(reinterpret_cast<const void*>(&AttachModule)));
}

}  // namespace

extern "C" {

// CreateRenderPlugin is passed as the factory for CLSID_OEMRENDER; the object it makes already
// carries one reference, and it may answer null.
__attribute__((visibility("default"))) platform::HRESULT DllGetClassObject(const platform::Guid& classId,
                                                                          const platform::Guid& iid, void** out) {
  return driver::GetPluginClassObject(platform::CLSID_OEMRENDER, &render::CreateRenderPlugin, classId, iid, out);
}

__attribute__((visibility("default"))) platform::HRESULT DllCanUnloadNow() { return driver::CanUnloadPluginNow(); }

}  // extern "C"
