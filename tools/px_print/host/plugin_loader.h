// The rendering plug-in, loaded as the universal driver loads it: a library
// of the driver folder, asked for the rendering plug-in's class.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/modules/module_loader.h"
#include "platform/com/oem_render.h"

namespace pxprint {

// The plug-in library and its object. The object is released, and the
// library unloaded, with the LoadedPlugin.
class LoadedPlugin {
 public:
  LoadedPlugin(platform::LoadedLibrary library, platform::IPrintOemUni* plugin,
               platform::DllCanUnloadNowFn canUnloadNow);
  ~LoadedPlugin();
  LoadedPlugin(LoadedPlugin&& other) noexcept;
  LoadedPlugin& operator=(LoadedPlugin&&) = delete;
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  platform::IPrintOemUni* plugin() const { return plugin_; }
  // Releases the host's reference to the object: what Release answered.
  std::uint32_t ReleasePlugin();
  // The library's DllCanUnloadNow.
  platform::HRESULT CanUnloadNow() const { return canUnloadNow_(); }

 private:
  platform::LoadedLibrary library_;
  platform::IPrintOemUni* plugin_;
  platform::DllCanUnloadNowFn canUnloadNow_;
};

// A plug-in library of the driver folder and one object of its class.
struct PluginObject {
  platform::LoadedLibrary library;
  void* object = nullptr;  // the interface asked for, with one reference
  platform::DllCanUnloadNowFn canUnloadNow = nullptr;
};

// Loads `pluginFile` from the printer driver folder, gets its class factory
// for `classId` and creates an object answering `iid`; `kind` names the
// plug-in in the messages ("rendering plug-in"). A name with a folder in
// it, a missing library or export, or a refused class or interface:
// nothing, and `error` says why.
std::optional<PluginObject> LoadPluginObject(std::string_view pluginFile, const platform::Guid& classId,
                                             const platform::Guid& iid, std::string_view kind, std::string* error);

// Loads `pluginFile` (a shipped file name such as "K315Uni.dll") from the
// printer driver folder, gets its class factory for CLSID_OEMRENDER and
// creates the object's IPrintOemUni. A name with a folder in it (the
// plug-in must be one of the driver folder's files), a missing library or
// export, or a refused class or interface: nothing, and `error` says why.
std::optional<LoadedPlugin> LoadRenderPlugin(std::string_view pluginFile, std::string* error);

}  // namespace pxprint
