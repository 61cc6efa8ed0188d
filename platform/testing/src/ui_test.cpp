// The dialog test fixture.
#include "platform/testing/ui_test.h"

#include "platform/ui/ui_mode.h"
#include "platform/ui/window.h"

namespace platform::testing {

// Starts each dialog test on a reset, headless window layer and resets it again afterwards.
// TearDown turns problems and unplayed steps into test failures, listing each problem on its own
// line.
UiTest::UiTest() {
  ui::ResetUi();
  ui::SetUiMode(ui::UiMode::Headless);
}

UiTest::~UiTest() { ui::ResetUi(); }

void UiTest::TearDown() {
  std::string report;
  for (const std::string& problem : script_.problems()) report += "\n  " + problem;
  EXPECT_TRUE(script_.problems().empty()) << "the script had problems:" << report;
  EXPECT_EQ(script_.remaining(), 0u) << "steps of the script were never played";
}

}  // namespace platform::testing
