// Local calendar time through the C library's time-zone rules.
#include "platform/time/local_time.h"

#include <limits>

namespace platform {

std::optional<std::tm> LocalCalendarTime(std::int64_t unixSeconds) {
  if (unixSeconds < std::numeric_limits<std::time_t>::min() || unixSeconds > std::numeric_limits<std::time_t>::max())
    return std::nullopt;
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm out{};
  if (!localtime_r(&t, &out)) return std::nullopt;
  return out;
}

}  // namespace platform
