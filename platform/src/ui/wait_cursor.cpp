// The wait cursor: a count of the scopes that show it, told to the backend.
#include "platform/ui/wait_cursor.h"

#include "window_model.h"

namespace platform::ui {
namespace {
int gScopes = 0;
}

WaitCursor::WaitCursor() {
  if (gScopes++ == 0) detail::CurrentBackend().ShowWaitCursor(true);
}

WaitCursor::~WaitCursor() {
  if (--gScopes == 0) detail::CurrentBackend().ShowWaitCursor(false);
}

bool WaitCursorShown() { return gScopes > 0; }

}  // namespace platform::ui
