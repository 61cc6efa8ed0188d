// The table of the modules' dialog resources.
#include "platform/ui/dialog_resources.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform::ui {
namespace {

std::mutex g_mutex;
std::map<std::pair<void*, int>, const DialogTemplate*>& Table() {
  static std::map<std::pair<void*, int>, const DialogTemplate*> table;
  return table;
}

}  // namespace

void RegisterDialogResource(void* instance, int id, const DialogTemplate* tmpl) {
  std::lock_guard lock(g_mutex);
  Table()[{instance, id}] = tmpl;
}

const DialogTemplate* FindDialogResource(void* instance, int id) {
  std::lock_guard lock(g_mutex);
  const auto it = Table().find({instance, id});
  return it == Table().end() ? nullptr : it->second;
}

void UnregisterDialogResources(void* instance) {
  std::lock_guard lock(g_mutex);
  std::erase_if(Table(), [instance](const auto& entry) { return entry.first.first == instance; });
}

}  // namespace platform::ui
