// The backend of the headless mode: loops driven by the input source,
// painting recorded.
#pragma once

#include <memory>

#include "platform/ui/backend.h"

namespace platform::ui::detail {

std::unique_ptr<Backend> MakeHeadlessBackend();
// The host the screen backend reads the model through.
BackendHost& ModelHost();

}  // namespace platform::ui::detail
