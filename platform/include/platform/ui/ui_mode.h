// Headless or on the screen: how the layer shows its windows.
//
// Headless, windows exist only in the model: loops take input from the input
// source and painting is recorded. In window mode a backend on the toolkit
// (a library of its own, loaded at first use) shows every window with native
// controls and turns the user's input into the same messages. The mode is
// chosen at first use: PX315_UI=headless or PX315_UI=window, else window
// mode when a display is present and the backend loads, else headless.
#pragma once

#include <string>

#include "platform/ui/ui_types.h"

namespace platform::ui {

inline constexpr const char* kUiModeVariable = "PX315_UI";

enum class UiMode { Headless, Window };

UiMode CurrentUiMode();
// Chooses the mode while no window exists; false (with the reason) when
// window mode cannot start: no display, or the backend library is missing.
bool SetUiMode(UiMode mode, std::string* whyNot = nullptr);

// Destroys every window and forgets posted messages, timers, key state and
// the recorded painting; tests start from here.
void ResetUi();

// Saves a PNG picture of a top-level window as the screen shows it (the
// file is replaced only when complete); false headless or on failure.
bool SaveWindowScreenshot(Hwnd window, const std::string& path);

}  // namespace platform::ui
