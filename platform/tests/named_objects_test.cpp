// Named mutexes and events, within a process and across processes.
#include "platform/named_objects.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/faults.h"
#include "platform/last_error.h"
#include "platform/system_root.h"
#include "platform/testing/helper_process.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

// Exercises named mutexes and events through the statuses that creating, opening and waiting
// return. The first tests stay in this process, with a second thread where ownership matters, and
// often read a state by a wait of 0 ms, which does not block. The last three start a helper
// process that uses the same names, and read a line from it before going on, so that its objects
// are known to be in place. An object lives as long as a handle to it is open, so the order of
// creating, closing and killing matters throughout.
constexpr std::uint32_t kLongMs = 10000;  // bounds every wait that should succeed

class NamedObjectsTest : public testing::PlatformTest {};

TEST_F(NamedObjectsTest, CreateTellsWhetherTheObjectExistedAndOpenFindsIt) {
  ObjectResult first = CreateNamedEvent("Global\\PX-208_MessageEvent", EventReset::Manual, false);
  ASSERT_EQ(first.status, ObjectStatus::Created);
  // Asks for an event that is already set, but the name exists, so the initial state given here is
  // ignored and the wait below times out.
  ObjectResult second = CreateNamedEvent("Global\\PX-208_MessageEvent", EventReset::Automatic, true);
  EXPECT_EQ(second.status, ObjectStatus::Opened);
  EXPECT_TRUE(second.alreadyExisted());
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WaitForObject(second.object, 0).status, WaitStatus::Timeout) << "the creator's state holds";

  // The open function is part of each case, so that one name can be tried as both kinds. Events
  // and mutexes share their names: a mutex opened by an event's name gives WrongKind, not
  // NotFound.
  struct Case {
    ObjectResult (*open)(std::string_view);
    const char* name;
    ObjectStatus status;
  } cases[] = {
      {OpenNamedEvent, "Global\\PX-208_MessageEvent", ObjectStatus::Opened},
      {OpenNamedEvent, "PX-208_MessageEvent", ObjectStatus::NotFound},           // another namespace
      {OpenNamedEvent, "Global\\px-208_messageevent", ObjectStatus::NotFound},   // names keep their case
      {OpenNamedMutex, "Global\\PX-208_MessageEvent", ObjectStatus::WrongKind},
      {OpenNamedEvent, "", ObjectStatus::InvalidName},
  };
  for (const Case& c : cases) EXPECT_EQ(c.open(c.name).status, c.status) << c.name;
  ObjectResult local = CreateNamedMutex("Local\\PX315MAINTENANCE", false);
  EXPECT_EQ(local.status, ObjectStatus::Created);
  // `local` must still be open here; with its last handle closed the name would be free and the
  // status Created.
  EXPECT_EQ(CreateNamedMutex("PX315MAINTENANCE", false).status, ObjectStatus::Opened) << "Local\\ is the default";
  // One byte over the longest name allowed.
  EXPECT_EQ(CreateNamedMutex(std::string(kMaxObjectNameBytes + 1, 'x'), false).status, ObjectStatus::InvalidName);
}

TEST_F(NamedObjectsTest, ManualEventsStaySetAutomaticEventsReleaseOneWait) {
  NamedObject manual = CreateNamedEvent("manual", EventReset::Manual, false).object;
  NamedObject automatic = CreateNamedEvent("auto", EventReset::Automatic, false).object;
  ASSERT_TRUE(manual.valid() && automatic.valid());
  // The event was created unset, so the wait runs its full 30 ms.
  EXPECT_EQ(WaitForObject(manual, 30).status, WaitStatus::Timeout);
  ASSERT_TRUE(SetNamedEvent(manual));
  ASSERT_TRUE(SetNamedEvent(automatic));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(WaitForObject(manual, 0).status, WaitStatus::Signalled);
  EXPECT_EQ(WaitForObject(automatic, 0).status, WaitStatus::Signalled);
  EXPECT_EQ(WaitForObject(automatic, 0).status, WaitStatus::Timeout) << "reset by the wait";
  ASSERT_TRUE(ResetNamedEvent(manual));
  EXPECT_EQ(WaitForObject(manual, 0).status, WaitStatus::Timeout);

  // The index in a WaitResult follows this order: 0 is the manual event, 1 the automatic one. The
  // manual event was reset above, so only index 1 can end the first wait.
  const NamedObject* both[] = {&manual, &automatic};
  SetNamedEvent(automatic);
  WaitResult any = WaitForObjects(both, false, 0);
  EXPECT_EQ(any.status, WaitStatus::Signalled);
  EXPECT_EQ(any.index, 1u);
  // The wait for any used up the automatic event, so it is set again. The wait for all that times
  // out must leave it set: afterwards only the manual event is set, and the next wait for all
  // succeeds.
  SetNamedEvent(automatic);
  EXPECT_EQ(WaitForObjects(both, true, 20).status, WaitStatus::Timeout) << "all: one is not set";
  SetNamedEvent(manual);
  EXPECT_EQ(WaitForObjects(both, true, 0).status, WaitStatus::Signalled);
  EXPECT_EQ(WaitForObject(automatic, 0).status, WaitStatus::Timeout) << "taken by the wait for all";
  EXPECT_FALSE(ReleaseNamedMutex(manual)) << "not a mutex";
}

TEST_F(NamedObjectsTest, AMutexBelongsToOneThreadAtATime) {
  NamedObject mutex = CreateNamedMutex("Global\\PX-208_Communication_Mutex", true).object;
  ASSERT_TRUE(mutex.valid());
  EXPECT_EQ(WaitForObject(mutex, 0).status, WaitStatus::Signalled) << "the owner enters again";
  // Ownership goes by thread, not by process or handle: a second thread with a handle of its own
  // is kept out.
  std::thread([&] {
    NamedObject same = OpenNamedMutex("Global\\PX-208_Communication_Mutex").object;
    EXPECT_EQ(WaitForObject(same, 30).status, WaitStatus::Timeout);
    EXPECT_FALSE(ReleaseNamedMutex(same)) << "only the owner releases";
  }).join();
  // Creation gave one hold and the wait above a second, so two releases succeed and the third
  // finds nothing to release.
  EXPECT_TRUE(ReleaseNamedMutex(mutex));
  EXPECT_TRUE(ReleaseNamedMutex(mutex));
  EXPECT_FALSE(ReleaseNamedMutex(mutex));
  // The thread takes the mutex and ends without a release; join() makes sure that it has ended
  // before the next wait.
  std::thread([&] { EXPECT_EQ(WaitForObject(mutex, 0).status, WaitStatus::Signalled); }).join();
  // Abandoned still hands over the mutex, so it has to be released like any other. The mark is
  // reported once, and the wait after that is plainly Signalled.
  EXPECT_EQ(WaitForObject(mutex, kLongMs).status, WaitStatus::Abandoned) << "its owner thread ended";
  EXPECT_TRUE(ReleaseNamedMutex(mutex));
  EXPECT_EQ(WaitForObject(mutex, 0).status, WaitStatus::Signalled);
}

TEST_F(NamedObjectsTest, EachSystemRootHasItsOwnObjects) {
  NamedObject here = CreateNamedEvent("Global\\PX-208_TerminalEvent", EventReset::Manual, false).object;
  ASSERT_TRUE(here.valid());
  {
    // `here` stays open during the switch, so its object is only out of reach under the other root
    // and is found again once the first is back.
    testing::TempDir other("px315-other-root");
    SetSystemRoot(other.path());
    EXPECT_EQ(OpenNamedEvent("Global\\PX-208_TerminalEvent").status, ObjectStatus::NotFound);
    SetSystemRoot(root());
  }
  EXPECT_EQ(OpenNamedEvent("Global\\PX-208_TerminalEvent").status, ObjectStatus::Opened);
  here.Close();
  EXPECT_EQ(OpenNamedEvent("Global\\PX-208_TerminalEvent").status, ObjectStatus::NotFound) << "last handle closed";
}

TEST_F(NamedObjectsTest, InjectedFaults) {
  NamedObject event = CreateNamedEvent("Global\\PX-208_RetMessageEvent", EventReset::Manual, true).object;
  // The event was created set, so a wait without limit would succeed at once; Timeout can only
  // come from the fault, which matches on part of the object's name.
  InjectFault(Fault::WaitTimeout, "RetMessage");
  EXPECT_EQ(WaitForObject(event, kWaitForever).status, WaitStatus::Timeout);
  InjectFault(Fault::ObjectCreate, "ZyoTyu");
  EXPECT_EQ(CreateNamedMutex("Global\\PX-208_ZyoTyu_Mutex", false).status, ObjectStatus::Failed);
  ClearFaults();
  EXPECT_EQ(WaitForObject(event, 0).status, WaitStatus::Signalled);
  // An object without a handle fails at once, which a caller can tell from a time-out.
  EXPECT_EQ(WaitForObject(NamedObject(), 0).status, WaitStatus::Failed);
}

// Answers requests: waits for "request", then sets "answer"; ends on "stop".
PX_TEST_HELPER(EventAnswerer) {
  // All three events are made before "ready" is said, since the parent only opens them. The
  // request is automatic, so that one set is served once.
  NamedObject request = CreateNamedEvent("Global\\request", EventReset::Automatic, false).object;
  NamedObject answer = CreateNamedEvent("Global\\answer", EventReset::Manual, false).object;
  NamedObject stop = CreateNamedEvent("Global\\stop", EventReset::Manual, false).object;
  testing::HelperSay("ready");
  // "stop" comes first, so index 0 ends the loop and the number of requests served becomes the
  // exit code.
  const NamedObject* waits[] = {&stop, &request};
  for (int served = 0;; ++served) {
    WaitResult r = WaitForObjects(waits, false, kLongMs);
    if (r.status != WaitStatus::Signalled) return 2;
    if (r.index == 0) return served;
    SetNamedEvent(answer);
  }
}

// Takes a mutex and holds it until killed.
PX_TEST_HELPER(MutexHolder) {
  // The mutex is taken at creation and never released, so only the death of this process frees it.
  ObjectResult m = CreateNamedMutex(args.at(0), true);
  if (!m.object.valid()) return 2;
  testing::HelperSay(m.alreadyExisted() ? "existed" : "created");
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Opens an event, keeps it open for a while, then ends without closing.
PX_TEST_HELPER(EventKeeper) {
  // Only opens the event, so the parent must have created it before. The endless sleep keeps the
  // handle open until the process is killed.
  NamedObject e = OpenNamedEvent("Global\\kept").object;
  testing::HelperSay(e.valid() ? "holding" : "missing");
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST_F(NamedObjectsTest, EventsSignalAnotherProcess) {
  testing::ChildProcess answerer("EventAnswerer");
  ASSERT_EQ(answerer.ReadLine(kLongMs), "ready");
  NamedObject request = OpenNamedEvent("Global\\request").object;
  NamedObject answer = OpenNamedEvent("Global\\answer").object;
  ASSERT_TRUE(request.valid() && answer.valid());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(SetNamedEvent(request));
    ASSERT_EQ(WaitForObject(answer, kLongMs).status, WaitStatus::Signalled) << i;
    // The answer is a manual event: left set, it would let the next round pass before the helper
    // had answered.
    ResetNamedEvent(answer);
  }
  SetNamedEvent(OpenNamedEvent("Global\\stop").object);
  EXPECT_EQ(answerer.Wait(kLongMs), 3);
}

TEST_F(NamedObjectsTest, AMutexWhoseHolderDiesIsAbandoned) {
  testing::ChildProcess holder("MutexHolder", {"Global\\PX315MAINTENANCE"});
  ASSERT_EQ(holder.ReadLine(kLongMs), "created");
  // The helper's line has been read, so it is the creator and owner. Opening the mutex here gives
  // no hold on it, as the wait that times out shows.
  ObjectResult mine = CreateNamedMutex("Global\\PX315MAINTENANCE", false);
  ASSERT_TRUE(mine.alreadyExisted()) << "a single-instance check sees the other process";
  EXPECT_EQ(WaitForObject(mine.object, 50).status, WaitStatus::Timeout);
  holder.Kill();
  EXPECT_EQ(WaitForObject(mine.object, kLongMs).status, WaitStatus::Abandoned);
  EXPECT_TRUE(ReleaseNamedMutex(mine.object));
  EXPECT_EQ(WaitForObject(mine.object, 0).status, WaitStatus::Signalled) << "abandoned only once";
}

TEST_F(NamedObjectsTest, AnObjectLivesWhileAnyProcessHoldsAHandle) {
  ObjectResult created = CreateNamedEvent("Global\\kept", EventReset::Manual, false);
  ASSERT_EQ(created.status, ObjectStatus::Created);
  testing::ChildProcess keeper("EventKeeper");
  ASSERT_EQ(keeper.ReadLine(kLongMs), "holding");
  // Set before this process closes its handle, so that the state can only survive through the
  // helper's handle.
  SetNamedEvent(created.object);
  created.object.Close();
  ObjectResult again = OpenNamedEvent("Global\\kept");
  ASSERT_EQ(again.status, ObjectStatus::Opened) << "the other process keeps it";
  EXPECT_EQ(WaitForObject(again.object, 0).status, WaitStatus::Signalled) << "with its state";
  // This handle has to go too, or the name would still be found after the helper's death.
  again.object.Close();
  keeper.Kill();
  EXPECT_EQ(OpenNamedEvent("Global\\kept").status, ObjectStatus::NotFound) << "a dead process holds nothing";
  EXPECT_EQ(CreateNamedEvent("Global\\kept", EventReset::Manual, false).status, ObjectStatus::Created);
}

}  // namespace
}  // namespace platform
