// Whether a tool that shows a window can show one here.
#include "window_check.h"

#include <cstdlib>
#include <string_view>

#include "platform/ui/ui_mode.h"

namespace cli {
namespace {

// Looks for a reason why no window can appear. Headless mode is tested first because it needs no
// display; after that, either display variable is enough. A variable set to an empty string counts
// as not set.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

std::optional<std::string> NoWindowCanBeShown(const std::string& tool) {
  const char* mode = std::getenv(platform::ui::kUiModeVariable);
  if (mode && std::string_view(mode) == "headless") return std::nullopt;
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return std::nullopt;
  return "no window can be shown: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run " + tool +
         " in a desktop session, or on a virtual display with xvfb-run -a " + tool + " ...";
}

}  // namespace cli
