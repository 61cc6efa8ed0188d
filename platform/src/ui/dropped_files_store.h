// Making drop handles for WM_DROPFILES (the user's drops).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui_types.h"

namespace platform::ui::detail {

WParam NewDrop(const std::vector<std::u16string>& paths, Point point);
void ForgetDrops();

}  // namespace platform::ui::detail
