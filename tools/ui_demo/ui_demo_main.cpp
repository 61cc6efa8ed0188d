// px-ui-demo: shows the window layer's demonstration dialog, in real windows
// when a display is present (or PX315_UI=window), headless otherwise.
#include <cstdio>
#include <cstring>
#include <string>

#include "demo_dialog.h"
#include "platform/ui/ui_mode.h"

namespace {

// Reads the command line, then shows the dialog modally and exits when it closes. An argument of
// either kind ends the program before a dialog is made: help goes to standard output with code 0,
// an unknown option to standard error with code 2.
constexpr const char* kUsage =
    "Usage: px-ui-demo [--help]\n"
    "\n"
    "Shows the demonstration dialog of the window layer: one control of every\n"
    "kind, a painted preview, a message box (Message...), a wizard (Wizard...),\n"
    "the colour and open dialogs (Colour..., Open...). Drop files on it to list\n"
    "them; its window menu (right click) has an About entry.\n"
    "\n"
    "PX315_UI=window shows it in a real window (a display is needed);\n"
    "PX315_UI=headless runs it without one, where it closes at once.\n"
    "Without PX315_UI a real window is used when a display is present.\n"
    "\n"
    "Exit codes: 0 the dialog was closed, 2 a bad option.\n";

}  // namespace

int main(int argc, char** argv) {
  // Both paths through the body return, so only the first argument is ever looked at.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "px-ui-demo: unknown option '%s' (see --help)\n", argv[i]);
    return 2;
  }
  namespace ui = platform::ui;
  // Printed before DoModal, so the reader knows why the dialog is gone at once.
  if (ui::CurrentUiMode() == ui::UiMode::Headless)
    std::fputs("px-ui-demo: no window is shown (headless); the dialog closes at once.\n", stderr);
  ui_demo::DemoDialog dialog;
  // The result is dropped: OK, Cancel and the close box all exit with 0.
  dialog.DoModal();
  return 0;
}
