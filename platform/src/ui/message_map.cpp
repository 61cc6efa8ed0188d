// Looking up a message in a dialog class's handler table.
#include "platform/ui/message_map.h"

namespace platform::ui {

// The first matching entry wins, so a narrow id range must stand before a wider one that covers
// it. Both ends of a range are included; messages other than WM_COMMAND and WM_NOTIFY match by
// number alone.
const MessageMapEntry* MessageMap::Find(const Message& message) const {
  for (const MessageMapEntry& entry : entries_) {
    if (entry.message != message.message) continue;
    if (message.message == WM_COMMAND) {
      const int id = message.CommandId();
      if (id < entry.firstId || id > entry.lastId) continue;
      if (entry.code != kAnyCode && static_cast<unsigned>(entry.code) != message.CommandCode()) continue;
    } else if (message.message == WM_NOTIFY) {
      // Without a header there is no id or code to compare, so no entry matches.
      if (message.lParam == 0) continue;
      const NotifyHeader& header = message.Notify();
      const int id = static_cast<int>(header.idFrom);
      if (id < entry.firstId || id > entry.lastId) continue;
      if (entry.code != kAnyCode && entry.code != header.code) continue;
    }
    return &entry;
  }
  return nullptr;
}

}  // namespace platform::ui
