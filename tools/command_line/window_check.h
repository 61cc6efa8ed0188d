// Whether a tool that shows a window can show one here.
#pragma once

#include <optional>
#include <string>

namespace cli {

// Why `tool` can show no window: a window is asked for (PX315_UI=window)
// or the choice is left to the window layer, and there is no display.
// Nothing when there is one, or when PX315_UI=headless asks for no window.
// The text says how to get a window ("... xvfb-run -a TOOL ...").
std::optional<std::string> NoWindowCanBeShown(const std::string& tool);

}  // namespace cli
