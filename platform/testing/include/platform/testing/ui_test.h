// Test fixture for dialogs: a PlatformTest (fresh root, fake clock) with the
// window layer headless and started afresh, and a script of the user's
// actions. A test fails when its script had problems or steps left over.
#pragma once

#include "platform/testing/platform_fixture.h"
#include "platform/testing/ui_script.h"

namespace platform::testing {

class UiTest : public PlatformTest {
 protected:
  UiTest();
  ~UiTest() override;
  void TearDown() override;
  UiScript& script() { return script_; }

 private:
  UiScript script_;
};

}  // namespace platform::testing
