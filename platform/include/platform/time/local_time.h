// The machine's local calendar time for a moment given in Unix seconds.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

// The moment as local calendar time in the machine's time zone; nothing when
// the calendar cannot represent it.
std::optional<std::tm> LocalCalendarTime(std::int64_t unixSeconds);

}  // namespace platform
