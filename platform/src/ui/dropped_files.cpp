// Files dropped on windows: the drop handles of WM_DROPFILES.
#include "platform/ui/dropped_files.h"

#include <map>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "dropped_files_store.h"

namespace platform::ui {
namespace {

// Keeps the paths and the drop point of each drop in a map under a number, the handle that callers
// pass around instead of the data. NewDrop stores an entry, the query functions look it up, and
// DragFinish or ForgetDrops removes it. A handle that is not in the map reads as no files and a
// default point.
struct Drop {
  std::vector<std::u16string> paths;
  Point point;
};

std::map<WParam, Drop>& Drops() {
  static std::map<WParam, Drop> drops;
  return drops;
}
// Not reset by ForgetDrops, so an old handle finds nothing rather than a later drop.
WParam gNextDrop = 0x30000;

const Drop* Get(WParam drop) {
  auto it = Drops().find(drop);
  return it == Drops().end() ? nullptr : &it->second;
}

}  // namespace

namespace detail {
WParam NewDrop(const std::vector<std::u16string>& paths, Point point) {
  const WParam handle = gNextDrop++;
  Drops()[handle] = Drop{paths, point};
  return handle;
}
void ForgetDrops() { Drops().clear(); }
}  // namespace detail

void DragAcceptFiles(Hwnd hwnd, bool accept) {
  const auto ex = static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
  SetWindowLongPtr(hwnd, GWL_EXSTYLE, accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES));
}

unsigned DragQueryFileCount(WParam drop) {
  const Drop* d = Get(drop);
  return d ? static_cast<unsigned>(d->paths.size()) : 0;
}

// With two paths, index 2 gives an empty string, just as an unknown handle does.
std::u16string DragQueryFile(WParam drop, unsigned index) {
  const Drop* d = Get(drop);
  return d && index < d->paths.size() ? d->paths[index] : std::u16string();
}

Point DragQueryPoint(WParam drop) {
  const Drop* d = Get(drop);
  return d ? d->point : Point{};
}

void DragFinish(WParam drop) { Drops().erase(drop); }

}  // namespace platform::ui
