// The tool's start-up sequence.
#include "app/init_instance.h"

#include "app/maint_texts.h"
#include "app/maintenance_app.h"
#include "app/start_switches.h"
#include "platform/objects/named_objects.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/property_sheet.h"
#include "wizard/kelo_sheet.h"

namespace maint {
namespace ui = platform::ui;

namespace {
constexpr unsigned kStringAlreadyStarted = 210;
constexpr unsigned kStringSheetCaption = 102;
}  // namespace

std::string_view ProgramStem(std::string_view programPath) {
  const std::size_t slash = programPath.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
  // Only the last extension is cut, so "C:\Tools\a.b.exe" gives "a.b". A dot at position 0 doesn't
  // count as an extension, and ".tool" stays whole rather than becoming an empty name.
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0)
    name = name.substr(0, dot);
  return name;
}

StartOutcome InitInstance(std::string_view programPath, std::string_view commandLine) {
  const StartSwitches switches = ReadStartSwitches(programPath, commandLine);
  // The language and the title have to be in place before the mutex check, because the message for
  // a second instance already uses both.
  TheApp().TakeSwitches(switches);
  TheApp().SetMessagePump([] { ui::PumpMessages(); });
  SetProgramTitle(ToUiText(ProgramStem(programPath)));

  // The result stays in scope until this function returns, so it outlasts the wizard.
  platform::ObjectResult mutex = platform::CreateNamedMutex(kInstanceMutexName, true);
  if (!mutex.object.valid()) return StartOutcome::NoMutex;
  if (mutex.alreadyExisted()) {
    ErrorBoxById(kStringAlreadyStarted, 0);
    return StartOutcome::AlreadyRunning;
  }
  {
    // This block destroys the sheet before the channel is closed below.
    CKeloSheet sheet(kStringSheetCaption, {}, 0);
    sheet.SetWizardMode();
    sheet.SetServiceMode(switches.service);
    sheet.DoModal();
  }
  TheApp().CloseChannel();
  return StartOutcome::WizardClosed;
}

}  // namespace maint
