// K315Ui's two exported entries and its module attach.
#include "com/ui_plugin.h"
#include "driver_common/com_skeleton.h"
#include "k315ui.h"
#include "platform/modules/module_location.h"
#include "platform/com/oem_ui.h"
#include "platform/ui/dialog_resources.h"
#include "sheet/sheet_pages.h"

namespace {

// Process attach: keeps the instance.
[[gnu::constructor]] void AttachModule() {
  driver::ModuleAttach(platform::ModuleInstanceAt(reinterpret_cast<const void*>(&AttachModule)));
}

// Process detach: the host forgets the page's dialog resource.
[[gnu::destructor]] void DetachModule() { platform::ui::UnregisterDialogResources(driver::Module().moduleInstance); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) platform::HRESULT DllGetClassObject(const platform::Guid& classId,
                                                                          const platform::Guid& iid, void** out) {
  return driver::GetPluginClassObject(platform::CLSID_OEMUI, &ui_plugin::CreateUiPlugin, classId, iid, out);
}

__attribute__((visibility("default"))) platform::HRESULT DllCanUnloadNow() {
  if (ui_plugin::RunningPageSwitches() > 0) return platform::S_FALSE;
  return driver::CanUnloadPluginNow();
}

}  // extern "C"
