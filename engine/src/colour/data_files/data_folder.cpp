// The data folder, found through the first-generation library's module.
#include "data_folder.h"

#include <cstring>

#include "platform/modules/module_location.h"

namespace engine {

std::string DataFolder() {
  const std::optional<std::string> modulePath = platform::LoadedModulePath(kFirstGenerationModule);
  // The module path must fit a path field with its NUL, as the system's
  // module-path query only fills 260 characters.
  if (!modulePath || modulePath->size() >= kPathFieldSize || modulePath->size() <= kFirstGenerationModule.size())
    return {};
  return modulePath->substr(0, modulePath->size() - kFirstGenerationModule.size());
}

void GetDataFolder(char (&out)[kPathFieldSize]) {
  const std::string folder = DataFolder();
  std::memcpy(out, folder.c_str(), folder.size() + 1);
}

bool MakeDataPath(std::string_view folder, std::string_view name, char (&out)[kPathFieldSize]) {
  out[0] = '\0';
  if (folder.empty() || folder.size() + name.size() >= kPathFieldSize) return false;
  std::memcpy(out, folder.data(), folder.size());
  if (!name.empty()) std::memcpy(out + folder.size(), name.data(), name.size());
  out[folder.size() + name.size()] = '\0';
  return true;
}

}  // namespace engine
