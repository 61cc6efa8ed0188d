// The wait cursor shown while a long step runs on the UI thread.
#pragma once

namespace platform::ui {

// Shows the wait cursor for its lifetime; scopes nest.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// True while any WaitCursor lives.
bool WaitCursorShown();

}  // namespace platform::ui
