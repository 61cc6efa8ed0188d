// The time-out that means no time-out, shared by every wait of the platform.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

}  // namespace platform
