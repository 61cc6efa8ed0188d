// The caption of the installer's system-error box.
#include "install_host.h"

#include <string>

namespace install {

std::string ApiErrorCaption(std::string_view context, std::uint32_t code) {
  return "ERROR!   " + std::string(context) + " = " + std::to_string(static_cast<std::int32_t>(code));
}

}  // namespace install
