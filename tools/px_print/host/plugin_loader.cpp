// Loading the rendering plug-in from the driver folder by its class.
#include "host/plugin_loader.h"

#include <utility>

#include "host/hresult_text.h"
#include "host/memory_failure.h"
#include "platform/spooler/driver_folder.h"
#include "platform/base/last_error.h"

namespace pxprint {
namespace {

// Loads a plug-in library from the driver folder, gets its class factory and has that create one
// object. LoadPluginObject does this for any class and interface, and reports each refusal as a
// sentence in the caller's error text. LoadRenderPlugin uses it for the rendering class and hands
// the result to a LoadedPlugin, which then owns the library and the object's reference.
bool IsBareFileName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

LoadedPlugin::LoadedPlugin(platform::LoadedLibrary library, platform::IPrintOemUni* plugin,
                           platform::DllCanUnloadNowFn canUnloadNow)
    : library_(std::move(library)), plugin_(plugin), canUnloadNow_(canUnloadNow) {}

// The source is left with a null plug-in pointer, so its destructor releases nothing and the
// reference is given back once.
LoadedPlugin::LoadedPlugin(LoadedPlugin&& other) noexcept
    : library_(std::move(other.library_)),
      plugin_(std::exchange(other.plugin_, nullptr)),
      canUnloadNow_(other.canUnloadNow_) {}

LoadedPlugin::~LoadedPlugin() {
  // The object's code lives in the library, so its Release must run before the library is
  // unloaded.
  ReleasePlugin();
  library_.Unload();
}

std::uint32_t LoadedPlugin::ReleasePlugin() {
  if (!plugin_) return 0;
  // The pointer is cleared as it is read, so a second call, such as the destructor's after the
  // host's own, returns 0 without touching the object.
  return std::exchange(plugin_, nullptr)->Release();
}

std::optional<PluginObject> LoadPluginObject(std::string_view pluginFile, const platform::Guid& classId,
                                             const platform::Guid& iid, std::string_view kind, std::string* error) {
  const std::string folder = platform::PrinterDriverFolder();
  auto fail = [&](const std::string& why) -> std::optional<PluginObject> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!IsBareFileName(pluginFile))
    return fail("refused plug-in \"" + std::string(pluginFile) + "\": a plug-in is loaded only from the driver folder " +
                folder + ", by its file name");
  platform::LoadedLibrary library = platform::LoadLibraryFrom(folder, pluginFile);
  // The last error is read straight after the load, before another call can change it.
  if (!library.loaded() && platform::GetLastError() == platform::ERROR_NOT_ENOUGH_MEMORY)
    return fail(std::string(kMemoryRanOut) + " while loading " + std::string(pluginFile) + " from the driver folder " +
                folder);
  if (!library.loaded())
    return fail("cannot load " + std::string(pluginFile) + " from the driver folder " + folder +
                ": it is missing there, or a library it needs is missing beside it");
  const auto getClassObject = library.FindExportAs<platform::DllGetClassObjectFn>("DllGetClassObject");
  const auto canUnloadNow = library.FindExportAs<platform::DllCanUnloadNowFn>("DllCanUnloadNow");
  if (!getClassObject || !canUnloadNow)
    return fail(std::string(pluginFile) + " is no plug-in: it lacks DllGetClassObject or DllCanUnloadNow");
  void* out = nullptr;
  platform::HRESULT hr = getClassObject(classId, platform::IID_IClassFactory, &out);
  // A success code with a null pointer is refused too.
  if (platform::Failed(hr) || !out)
    return fail(std::string(pluginFile) + " serves no " + std::string(kind) + " class (" + HresultText(hr) + ")");
  auto* factory = static_cast<platform::IClassFactory*>(out);
  out = nullptr;
  hr = factory->CreateInstance(nullptr, iid, &out);
  // Released before the result is checked, so that the factory's reference is given back on
  // failure as well.
  factory->Release();
  if (platform::Failed(hr) || !out)
    return fail(std::string(pluginFile) + " made no " + std::string(kind) + " object (" + HresultText(hr) + ")");
  // From here the caller must release the object: PluginObject holds a plain pointer and has no
  // destructor for it.
  return PluginObject{std::move(library), out, canUnloadNow};
}

std::optional<LoadedPlugin> LoadRenderPlugin(std::string_view pluginFile, std::string* error) {
  auto loaded = LoadPluginObject(pluginFile, platform::CLSID_OEMRENDER, platform::IID_IPrintOemUni,
                                 "rendering plug-in", error);
  if (!loaded) return std::nullopt;
  return LoadedPlugin(std::move(loaded->library), static_cast<platform::IPrintOemUni*>(loaded->object),
                      loaded->canUnloadNow);
}

}  // namespace pxprint
