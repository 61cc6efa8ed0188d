// Fault switches as people type them.
#include "sim_faults.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(SimFaultsTest, SwitchesSetAndClear) {
  Faults f;
  std::string problem;
  for (const char* s : {"not-ready", "status-error", "bad-sum=on", "slow-reply=250", "drop-jobs=3", "no-reply"})
    ASSERT_TRUE(ApplyFaultSwitch(f, s, problem)) << s << ": " << problem;
  // The text has a fixed order, not the order of typing: no-reply was set last and comes before
  // slow-reply. A bare "status-error" counts as 1.
  EXPECT_EQ(FormatFaults(f), "not-ready=on\nstatus-error=1\nbad-sum=on\nno-reply=on\nslow-reply=250\ndrop-jobs=3\n");
  Faults back;
  // A revision line is accepted in front of the switches, and it does not come back in the
  // formatted text.
  ASSERT_TRUE(ParseFaults("revision=4\n" + FormatFaults(f), back, problem));
  EXPECT_EQ(FormatFaults(back), FormatFaults(f));
  ASSERT_TRUE(ApplyFaultSwitch(f, "clear", problem));
  EXPECT_EQ(FormatFaults(f), "");
}

TEST(SimFaultsTest, BadSwitchesAreNamed) {
  // A count has bounds, so -1 and 101 are refused. "slow-reply" has no default, unlike
  // "status-error". "clear" works only as a bare word; with a value it is looked up as a fault
  // name and not found.
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {"on-fire", "unknown fault \"on-fire\""},
      {"not-ready=maybe", "fault \"not-ready\" does not take the value \"maybe\""},
      {"status-error=-1", "fault \"status-error\" does not take the value \"-1\""},
      {"status-error=101", "fault \"status-error\" does not take the value \"101\""},
      {"slow-reply", "fault \"slow-reply\" does not take the value \"\""},
      {"clear=1", "unknown fault \"clear=1\""},
  };
  for (const auto& c : cases) {
    Faults f;
    std::string problem;
    EXPECT_FALSE(ApplyFaultSwitch(f, c.text, problem)) << c.text;
    EXPECT_EQ(problem, c.problem);
  }
  Faults f;
  std::string problem;
  // One bad line fails the whole text, even after a good one.
  EXPECT_FALSE(ParseFaults("not-ready=on\nbogus\n", f, problem));
}

}  // namespace
}  // namespace sim
