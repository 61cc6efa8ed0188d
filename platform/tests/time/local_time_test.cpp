// Local calendar time in the machine's time zone.
#include "platform/time/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

// Sets the process's time zone for one test and restores it afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (hadOld_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

// Day, hour and minute of a calendar time as one number, DDHHMM.
int DayHourMinute(const std::optional<std::tm>& tm) {
  return tm ? tm->tm_mday * 10000 + tm->tm_hour * 100 + tm->tm_min : -1;
}

TEST(LocalTimeTest, FollowsTheMachineTimeZone) {
  {
    ScopedTimeZone utc("UTC0");
    EXPECT_EQ(DayHourMinute(LocalCalendarTime(1700000000)), 142213);  // 2023-11-14 22:13
  }
  {
    ScopedTimeZone east("XST-9");  // nine hours east of UTC, no summer time
    EXPECT_EQ(DayHourMinute(LocalCalendarTime(1700000000)), 150713);
  }
}

TEST(LocalTimeTest, TheLargestUnsignedThirtyTwoBitMomentConverts) {
  ScopedTimeZone utc("UTC0");
  const auto tm = LocalCalendarTime(0xFFFFFFFFll);
  ASSERT_TRUE(tm);
  EXPECT_EQ(tm->tm_year + 1900, 2106);
  EXPECT_EQ(DayHourMinute(tm), 70628);
}

}  // namespace
}  // namespace platform
