// The table of the modules' dialog resources.
#include "platform/ui/dialog_resources.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform::ui {
namespace {

// Never destroyed: a module's detach may forget its resources after the
// program's own objects are gone.
std::mutex& Mutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::map<std::pair<void*, int>, const DialogTemplate*>& Table() {
  static auto* table = new std::map<std::pair<void*, int>, const DialogTemplate*>;
  return *table;
}

}  // namespace

void RegisterDialogResource(void* instance, int id, const DialogTemplate* tmpl) {
  std::lock_guard lock(Mutex());
  Table()[{instance, id}] = tmpl;
}

const DialogTemplate* FindDialogResource(void* instance, int id) {
  std::lock_guard lock(Mutex());
  const auto it = Table().find({instance, id});
  return it == Table().end() ? nullptr : it->second;
}

void UnregisterDialogResources(void* instance) {
  std::lock_guard lock(Mutex());
  std::erase_if(Table(), [instance](const auto& entry) { return entry.first.first == instance; });
}

}  // namespace platform::ui
