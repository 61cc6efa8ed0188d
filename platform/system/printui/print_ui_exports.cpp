// printui.dll: the printer set-up entry "PrintUIEntryW".
#include <string>

#include "platform/base/last_error.h"
#include "print_ui_entry.h"

// The window, instance and show command are what the system's entry takes;
// the stand-in shows nothing. The result is the thread's last error.
extern "C" __attribute__((visibility("default"))) void PrintUIEntryW(void* window, void* instance,
                                                                     const char16_t* commandLine, int show);

void PrintUIEntryW(void* /*window*/, void* /*instance*/, const char16_t* commandLine, int /*show*/) {
  try {
    std::string error;
    platform::SetLastError(platform::printui::RunPrintUi(commandLine ? commandLine : u"", &error));
  } catch (...) {
    platform::SetLastError(platform::ERROR_NOT_ENOUGH_MEMORY);
  }
}
