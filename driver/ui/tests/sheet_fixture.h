// The settings plug-in's document sheet run headless in the test program:
// the plug-in object of the statically linked core, the universal driver's
// sheet host around it, and helpers that find the page's controls.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "driver_common/private_devmode.h"
#include "platform/testing/ui_test.h"
#include "platform/ui/ui_types.h"
#include "ui_host/document_sheet.h"

namespace ui_plugin::testing {

class SheetTest : public platform::testing::UiTest {
 protected:
  SheetTest();
  // Runs the document sheet of a new plug-in object.
  pxprint::DocumentSheetResult RunSheet(pxprint::DocumentSheetRequest request = {});
  // A request whose stored settings are `part`.
  static pxprint::DocumentSheetRequest StartingFrom(const driver::PrivateDevmode& part);
  static driver::PrivateDevmode Part(const pxprint::DocumentSheetResult& result);
  // The driver's default part.
  static driver::PrivateDevmode DefaultPart();

  // A script step that waits (bounded) until the sheet has moved to the main page.
  static void WaitForMainPage();
  // A script step that waits (bounded) until the page switch is posted,
  // leaving it to the sheet's loop (whatever the new page shows first, a
  // message box, is then the next step's).
  static void WaitForSwitch();
  static platform::ui::Hwnd Front(int id);
  static bool Enabled(int id);
  static bool Checked(int id);
  static int Position(int id);
  static std::u16string Text(int id);
};

}  // namespace ui_plugin::testing
