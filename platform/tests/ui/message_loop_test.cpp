// Posted messages, timers on the fake clock, key state and the loops.
#include "platform/ui/message_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/time/clock.h"
#include "platform/testing/ui_test.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/painting.h"
#include "platform/ui/user_input.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

using namespace item;

// Checks the order in which the message loop delivers posted messages, paints, timers and keys,
// and how the loop ends. Most tests create a window whose procedure writes what it receives to a
// shared log, so they clear that log before they begin. Time comes from a fake clock that moves
// only when a test or script step advances it, which makes the timer entries exact. Scripted tests
// queue their steps before RunMessageLoop and finish with a posted quit.
class MessageLoopTest : public testing::UiTest {};

std::vector<std::string> gSeen;

LResult Recorder(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_USER:
      gSeen.push_back("user " + std::to_string(wParam));
      return 0;
    case WM_TIMER:
      // The tests start the clock at whole multiples of 1000 seconds, so the remainder is the
      // milliseconds since the start: tick 1000010 gives 10.
      gSeen.push_back("timer " + std::to_string(wParam) + " at " + std::to_string(TickMs() % 100000));
      return 0;
    case WM_PAINT: {
      PaintScope paint(hwnd);
      gSeen.push_back("paint");
      return 0;
    }
    case WM_KEYDOWN:
      // A negative key state means the key is down at the time of this message.
      gSeen.push_back("key " + std::to_string(wParam) + (GetKeyState(VK_CONTROL) < 0 ? " with control" : ""));
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

Hwnd MakeRecorder() {
  RegisterWindowClass("Recorder", &Recorder);
  return CreateWindowEx(0, "Recorder", u"recorder", WS_POPUP | WS_VISIBLE, Rect{0, 0, 100, 100}, {}, 0);
}

TEST_F(MessageLoopTest, PostedMessagesComeInOrderBeforePaintingAndTimers) {
  gSeen.clear();
  const Hwnd hwnd = MakeRecorder();
  clock().SetUnixSeconds(1000);  // tick 1000000
  SetTimer(hwnd, 5, 10);
  clock().AdvanceMs(10);
  // The timer is already due when these are posted, yet it is expected last, after the paint: the
  // order follows the kind of message, not the time it became ready.
  PostMessage(hwnd, WM_USER, 1);
  PostMessage(hwnd, WM_USER, 2);
  PumpMessages();
  const std::vector<std::string> expected = {"user 1", "user 2", "paint", "timer 5 at 10"};
  EXPECT_EQ(gSeen, expected);
  EXPECT_FALSE(PostMessage(Hwnd{12345}, WM_USER)) << "no such window";
}

TEST_F(MessageLoopTest, TimersFireAtEachDueTimeAsTheScriptAdvancesTheClock) {
  gSeen.clear();
  const Hwnd hwnd = MakeRecorder();
  clock().SetUnixSeconds(2000);
  PumpMessages();  // the first paint
  gSeen.clear();
  SetTimer(hwnd, 1, 100);
  SetTimer(hwnd, 2, 30);
  // One advance of 250 must stop at each due time on the way instead of firing late at 250. Timer
  // 2 is killed before its next tick at 270, so the last advance, to 350, yields only timer 1 at
  // 300.
  script().Advance(250).Then([&] { KillTimer(hwnd, 2); }).Advance(100).Then([] { PostQuitMessage(3); });
  EXPECT_EQ(RunMessageLoop(), 3);
  const std::vector<std::string> expected = {
      "timer 2 at 30",  "timer 2 at 60",  "timer 2 at 90",  "timer 1 at 100", "timer 2 at 120",
      "timer 2 at 150", "timer 2 at 180", "timer 1 at 200", "timer 2 at 210", "timer 2 at 240",
      "timer 1 at 300"};
  EXPECT_EQ(gSeen, expected);
}

TEST_F(MessageLoopTest, RestartingATimerStartsItsIntervalAgain) {
  gSeen.clear();
  const Hwnd hwnd = MakeRecorder();
  clock().SetUnixSeconds(3000);
  PumpMessages();
  gSeen.clear();
  SetTimer(hwnd, 1, 100);
  // Setting the same timer id again at 60 moves its due time from 100 to 160. The clock ends at
  // 180, short of the following tick at 260, so exactly one entry is expected.
  script().Advance(60).Then([&] { SetTimer(hwnd, 1, 100); }).Advance(120).Then([] { PostQuitMessage(0); });
  RunMessageLoop();
  const std::vector<std::string> expected = {"timer 1 at 160"};
  EXPECT_EQ(gSeen, expected);
}

TEST_F(MessageLoopTest, AMessagePostedByAnotherThreadWakesTheWaitingLoop) {
  gSeen.clear();
  const Hwnd hwnd = MakeRecorder();
  // Declared outside the step that starts it, so that it can be joined after the loop has ended.
  std::thread worker;
  script()
      .Then([&] {
        worker = std::thread([hwnd] {
          // This is real time, not the fake clock: it gives the loop a chance to be waiting
          // already when the post arrives.
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          PostMessage(hwnd, WM_USER, 9);
          InvalidateRect(hwnd);
        });
      })
      .WaitForPost(5000)
      .Then([] { PostQuitMessage(0); });
  RunMessageLoop();
  worker.join();
  // The quit may overtake the worker's invalidation. After the join that invalidation has
  // certainly been made, so this pump delivers any paint still outstanding.
  PumpMessages();
  ASSERT_GE(gSeen.size(), 3u);
  EXPECT_EQ(gSeen[gSeen.size() - 2], "user 9");
  EXPECT_EQ(gSeen.back(), "paint") << "an invalidation from another thread reaches the UI thread";
}

TEST_F(MessageLoopTest, KeysGoToTheFocusAndHeldKeysShowInTheKeyState) {
  gSeen.clear();
  const Hwnd hwnd = MakeRecorder();
  SetFocus(hwnd);
  // The left Control key must show up under the general VK_CONTROL state, for 'A' (65) but no
  // longer for 'B' (66).
  script().KeyDown(VK_LCONTROL).Key('A').KeyUp(VK_LCONTROL).Key('B').Then([] { PostQuitMessage(0); });
  RunMessageLoop();
  // When the window paints is not the point here, so those entries are removed before comparing.
  std::erase(gSeen, "paint");
  const std::vector<std::string> expected = {"key 65 with control", "key 66"};
  EXPECT_EQ(gSeen, expected);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(MessageLoopTest, ALoopLeftWaitingAfterTheLastStepEndsAndSaysSo) {
  MakeRecorder();
  // No step was queued and nothing posts a quit, so the loop gives up with -1 and records one
  // problem instead of hanging.
  EXPECT_EQ(RunMessageLoop(), -1);
  EXPECT_EQ(script().TakeProblems().size(), 1u);
}

TEST_F(MessageLoopTest, TheWaitCursorShowsWhileAnyOfItsScopesLives) {
  EXPECT_FALSE(WaitCursorShown());
  {
    WaitCursor outer;
    {
      WaitCursor inner;
    }
    // The inner scope has already ended here; the cursor must stay until the outer one ends too.
    EXPECT_TRUE(WaitCursorShown());
  }
  EXPECT_FALSE(WaitCursorShown());
}

}  // namespace
}  // namespace platform::ui
