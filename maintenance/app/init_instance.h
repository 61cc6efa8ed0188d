// The tool's start: the switches, one instance at a time ("PX315MAINTENANCE"),
// then the wizard, run modally until it closes.
#pragma once

#include <string_view>

namespace maint {

inline constexpr std::string_view kInstanceMutexName = "PX315MAINTENANCE";

enum class StartOutcome {
  WizardClosed,    // the wizard ran and was closed
  AlreadyRunning,  // another instance holds the mutex: message 210 shown
  NoMutex,         // the mutex could not be made: nothing shown
};

// `programPath` is the running program's path, `commandLine` its command
// line as one text.
StartOutcome InitInstance(std::string_view programPath, std::string_view commandLine);

// The program's file name without folder and extension.
std::string_view ProgramStem(std::string_view programPath);

}  // namespace maint
