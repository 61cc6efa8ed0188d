// The sheets' run-time pointers, by private part.
#include "sheet/sheet_session.h"

#include <map>
#include <mutex>

namespace ui_plugin {
namespace {

// Keeps one SheetSession per private part address in a process-wide map, with one mutex around
// each lookup, insertion and removal.
std::mutex g_mutex;
std::map<const driver::PrivateDevmode*, SheetSession>& Sessions() {
  static std::map<const driver::PrivateDevmode*, SheetSession> sessions;
  return sessions;
}

}  // namespace

SheetSession& SessionFor(const driver::PrivateDevmode* part) {
  std::lock_guard lock(g_mutex);
  // A std::map node stays put when others are added, so the returned reference is good until
  // EndSession erases this part.
  return Sessions()[part];
}

const SheetSession* FindSession(const driver::PrivateDevmode* part) {
  std::lock_guard lock(g_mutex);
  const auto it = Sessions().find(part);
  return it == Sessions().end() ? nullptr : &it->second;
}

void EndSession(const driver::PrivateDevmode* part) {
  std::lock_guard lock(g_mutex);
  Sessions().erase(part);
}

}  // namespace ui_plugin
