// The settings plug-in's sheet under test.
#include "sheet_fixture.h"

#include <gtest/gtest.h>

#include "driver_common/devmode_handler.h"
#include "k315ui.h"
#include "page/main_page_template.h"
#include "platform/modules/module_location.h"
#include "platform/com/oem_ui.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace ui_plugin::testing {

namespace ui = platform::ui;

// Drives the plug-in's document sheet inside the test process. RunSheet obtains a plug-in object
// through the class factory and hands it to the sheet host, which returns once the sheet has
// ended. StartingFrom and Part turn the private settings into the byte form a request carries and
// back out of a result. The waiting and reading helpers belong in script steps that run while the
// sheet is up, and they look at whichever window is in front at that moment.
SheetTest::SheetTest() {
  // Strings, the platen table and the advanced dialog library lie in the bin folder.
  platform::OverrideModuleFolder("K315Ui.dll", PX_BIN_FOLDER);
}

pxprint::DocumentSheetResult SheetTest::RunSheet(pxprint::DocumentSheetRequest request) {
  // A request without forms gets four, among them "Standard 14x16", the form name that
  // StartingFrom stores.
  if (request.forms.empty()) request.forms = {u"Standard 14x16", u"Youth 10x12", u"Sleeve 4x16", u"Large 16x18"};
  void* out = nullptr;
  // The checks are EXPECT, not ASSERT, because a fatal assertion needs a function returning void.
  // The same `out` receives the factory first and the plug-in next.
  EXPECT_EQ(DllGetClassObject(platform::CLSID_OEMUI, platform::IID_IClassFactory, &out), platform::S_OK);
  auto* factory = static_cast<platform::IClassFactory*>(out);
  EXPECT_EQ(factory->CreateInstance(nullptr, platform::IID_IPrintOemUI, &out), platform::S_OK);
  factory->Release();
  auto* plugin = static_cast<platform::IPrintOemUI*>(out);
  pxprint::DocumentSheetResult result = pxprint::RunDocumentSheet(*plugin, request);
  // The host works on a reference to the plug-in, so the release has to wait until the sheet has
  // returned.
  plugin->Release();
  return result;
}

pxprint::DocumentSheetRequest SheetTest::StartingFrom(const driver::PrivateDevmode& part) {
  pxprint::DocumentSheetRequest request;
  pxprint::StoredDevmode stored;
  stored.publicPart.dmSize = sizeof stored.publicPart;
  pxprint::SetFieldText(stored.publicPart.dmFormName, u"Standard 14x16");
  // The stored private part is a plain byte vector; it must have its full size before memcpy
  // writes into it.
  stored.privatePart.resize(sizeof part);
  std::memcpy(stored.privatePart.data(), &part, sizeof part);
  request.stored = stored;
  return request;
}

driver::PrivateDevmode SheetTest::Part(const pxprint::DocumentSheetResult& result) {
  driver::PrivateDevmode part{};
  EXPECT_EQ(result.devmode.privatePart.size(), sizeof part);
  // The smaller size bounds the copy: a short result leaves the tail of the part zero, a long one
  // does not run past the struct.
  std::memcpy(&part, result.devmode.privatePart.data(), std::min(sizeof part, result.devmode.privatePart.size()));
  return part;
}

driver::PrivateDevmode SheetTest::DefaultPart() {
  std::vector<std::uint8_t> bytes(driver::kPrivateDevmodeSize);
  driver::WriteDevmodeDefaults(std::span<std::uint8_t, driver::kPrivateDevmodeSize>(bytes.data(), bytes.size()));
  driver::PrivateDevmode part;
  std::memcpy(&part, bytes.data(), sizeof part);
  return part;
}

void SheetTest::WaitForMainPage() {
  // Pumping lets the pending page switch happen; the platen list in front is the sign that it has.
  // At most 500 rounds are made.
  for (int i = 0; i < 500 && !Front(kPlatenList); ++i) {
    ui::WaitMessage(10);
    ui::PumpMessages();
  }
  ASSERT_TRUE(Front(kPlatenList)) << "the sheet did not move to the main page";
}

void SheetTest::WaitForSwitch() {
  // The switch may have come already: then the main page, or what it
  // showed first (a message box of the page), is in front.
  for (int i = 0; i < 500 && !Front(kPlatenList); ++i)
    if (ui::GetWindowText(ui::input::FrontWindow()) == u"PX-315" || ui::WaitMessage(10)) return;
  // The loop also ends when the list is in front, so only running out of rounds counts as failure.
  if (!Front(kPlatenList)) FAIL() << "no page switch was posted";
}

// The control is looked up anew on each call, so no handle outlives a page switch.
ui::Hwnd SheetTest::Front(int id) { return ui::input::FindControl(ui::input::FrontWindow(), id); }
bool SheetTest::Enabled(int id) { return ui::IsWindowEnabled(Front(id)); }
bool SheetTest::Checked(int id) { return ui::Button(Front(id)).IsChecked(); }
int SheetTest::Position(int id) { return ui::Trackbar(Front(id)).Pos(); }
std::u16string SheetTest::Text(int id) { return ui::GetWindowText(Front(id)); }

}  // namespace ui_plugin::testing
