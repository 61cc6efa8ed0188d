// Named mutexes and events, within a process and across processes.
#include "platform/objects/named_objects.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <thread>

#include "objects/named_object_table.h"
#include "platform/base/faults.h"
#include "platform/base/last_error.h"
#include "platform/files/system_root.h"
#include "platform/testing/helper_process.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/private_namespaces.h"

namespace platform {
namespace {

// Checks named mutexes and events within the process, then against helper processes, and last
// under hard conditions: a stopped process that holds the table's lock, a full disk, a separate
// PID namespace and a full table. The objects are kept in a table that processes share and that
// belongs to the current system root, so one process can block another or leave a mutex abandoned.
// Helpers print a line when their part is in place, and the parent reads it before going on. Where
// private namespaces cannot be had, the line is "unsupported" and the test is skipped.
constexpr std::uint32_t kLongMs = 10000;  // bounds every wait that should succeed

class NamedObjectsTest : public testing::PlatformTest {};

TEST_F(NamedObjectsTest, CreateTellsWhetherTheObjectExistedAndOpenFindsIt) {
  ObjectResult first = CreateNamedEvent("Global\\PX-208_MessageEvent", EventReset::Manual, false);
  ASSERT_EQ(first.status, ObjectStatus::Created);
  // The second call differs in its initial state, set instead of unset. For a name that exists
  // this has no effect, which the zero wait below shows.
  ObjectResult second = CreateNamedEvent("Global\\PX-208_MessageEvent", EventReset::Automatic, true);
  EXPECT_EQ(second.status, ObjectStatus::Opened);
  EXPECT_TRUE(second.alreadyExisted());
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WaitForObject(second.object, 0).status, WaitStatus::Timeout) << "the creator's state holds";

  // Each case carries its open function, since looking up an event's name as a mutex must be told
  // apart from a name that is not there.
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
  // Depends on `local` being open: it is what keeps the mutex in being for the name without a
  // prefix to find.
  EXPECT_EQ(CreateNamedMutex("PX315MAINTENANCE", false).status, ObjectStatus::Opened) << "Local\\ is the default";
  EXPECT_EQ(CreateNamedMutex(std::string(kMaxObjectNameBytes + 1, 'x'), false).status, ObjectStatus::InvalidName);
}

TEST_F(NamedObjectsTest, ManualEventsStaySetAutomaticEventsReleaseOneWait) {
  NamedObject manual = CreateNamedEvent("manual", EventReset::Manual, false).object;
  NamedObject automatic = CreateNamedEvent("auto", EventReset::Automatic, false).object;
  ASSERT_TRUE(manual.valid() && automatic.valid());
  EXPECT_EQ(WaitForObject(manual, 30).status, WaitStatus::Timeout);
  ASSERT_TRUE(SetNamedEvent(manual));
  ASSERT_TRUE(SetNamedEvent(automatic));
  // Waiting does not change a manual event, so the second round succeeds like the first; the
  // automatic event below is spent by one wait.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(WaitForObject(manual, 0).status, WaitStatus::Signalled);
  EXPECT_EQ(WaitForObject(automatic, 0).status, WaitStatus::Signalled);
  EXPECT_EQ(WaitForObject(automatic, 0).status, WaitStatus::Timeout) << "reset by the wait";
  ASSERT_TRUE(ResetNamedEvent(manual));
  EXPECT_EQ(WaitForObject(manual, 0).status, WaitStatus::Timeout);

  // Position decides the index reported: the automatic event is 1, and it is the only one set for
  // the first wait.
  const NamedObject* both[] = {&manual, &automatic};
  SetNamedEvent(automatic);
  WaitResult any = WaitForObjects(both, false, 0);
  EXPECT_EQ(any.status, WaitStatus::Signalled);
  EXPECT_EQ(any.index, 1u);
  // Needed because the wait before consumed the event. A wait for all takes nothing until it can
  // take everything, so this one set lasts through the time-out and serves the successful wait for
  // all.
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
  // The thread opens the mutex by name in the same process and still cannot enter or release it,
  // as the owner is a thread.
  std::thread([&] {
    NamedObject same = OpenNamedMutex("Global\\PX-208_Communication_Mutex").object;
    EXPECT_EQ(WaitForObject(same, 30).status, WaitStatus::Timeout);
    EXPECT_FALSE(ReleaseNamedMutex(same)) << "only the owner releases";
  }).join();
  // Two holds are open, from creation and from the repeated entry; the third release is one too
  // many and is refused.
  EXPECT_TRUE(ReleaseNamedMutex(mutex));
  EXPECT_TRUE(ReleaseNamedMutex(mutex));
  EXPECT_FALSE(ReleaseNamedMutex(mutex));
  // Leaves the mutex held by a thread that no longer exists once join() returns.
  std::thread([&] { EXPECT_EQ(WaitForObject(mutex, 0).status, WaitStatus::Signalled); }).join();
  // The wait does obtain the mutex in this case. Its release succeeds, and the next wait no longer
  // reports the lost owner.
  EXPECT_EQ(WaitForObject(mutex, kLongMs).status, WaitStatus::Abandoned) << "its owner thread ended";
  EXPECT_TRUE(ReleaseNamedMutex(mutex));
  EXPECT_EQ(WaitForObject(mutex, 0).status, WaitStatus::Signalled);
}

TEST_F(NamedObjectsTest, EachSystemRootHasItsOwnObjects) {
  NamedObject here = CreateNamedEvent("Global\\PX-208_TerminalEvent", EventReset::Manual, false).object;
  ASSERT_TRUE(here.valid());
  {
    testing::TempDir other("px315-other-root");
    // Changes where names are looked up, not what is open: the event survives through `here` and
    // is found again after the first root is set back.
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
  InjectFault(Fault::WaitTimeout, "RetMessage");
  // Without the fault this would return Signalled at once, as the event starts out set; with it,
  // even a wait without limit ends.
  EXPECT_EQ(WaitForObject(event, kWaitForever).status, WaitStatus::Timeout);
  InjectFault(Fault::ObjectCreate, "ZyoTyu");
  EXPECT_EQ(CreateNamedMutex("Global\\PX-208_ZyoTyu_Mutex", false).status, ObjectStatus::Failed);
  ClearFaults();
  EXPECT_EQ(WaitForObject(event, 0).status, WaitStatus::Signalled);
  EXPECT_EQ(WaitForObject(NamedObject(), 0).status, WaitStatus::Failed);
}

// Answers requests: waits for "request", then sets "answer"; ends on "stop".
PX_TEST_HELPER(EventAnswerer) {
  // The parent opens these names without creating them, so they have to exist before "ready" is
  // sent.
  NamedObject request = CreateNamedEvent("Global\\request", EventReset::Automatic, false).object;
  NamedObject answer = CreateNamedEvent("Global\\answer", EventReset::Manual, false).object;
  NamedObject stop = CreateNamedEvent("Global\\stop", EventReset::Manual, false).object;
  testing::HelperSay("ready");
  const NamedObject* waits[] = {&stop, &request};
  for (int served = 0;; ++served) {
    WaitResult r = WaitForObjects(waits, false, kLongMs);
    // Ends the helper with 2 if the parent goes silent for the whole limit, so that it does not
    // linger.
    if (r.status != WaitStatus::Signalled) return 2;
    if (r.index == 0) return served;
    SetNamedEvent(answer);
  }
}

// Takes a mutex and holds it until killed.
PX_TEST_HELPER(MutexHolder) {
  // The name comes from the parent. Ownership is asked for at creation and kept, since the loop
  // below never ends.
  ObjectResult m = CreateNamedMutex(args.at(0), true);
  if (!m.object.valid()) return 2;
  testing::HelperSay(m.alreadyExisted() ? "existed" : "created");
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Opens an event, keeps it open for a while, then ends without closing.
PX_TEST_HELPER(EventKeeper) {
  NamedObject e = OpenNamedEvent("Global\\kept").object;
  testing::HelperSay(e.valid() ? "holding" : "missing");
  // Never returns, so the handle is not closed by a destructor but is still open when the process
  // is killed.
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
    // Must come before the next request, or the old answer would satisfy the next wait. Three
    // rounds give the exit code 3 checked below.
    ResetNamedEvent(answer);
  }
  SetNamedEvent(OpenNamedEvent("Global\\stop").object);
  EXPECT_EQ(answerer.Wait(kLongMs), 3);
}

TEST_F(NamedObjectsTest, AMutexWhoseHolderDiesIsAbandoned) {
  testing::ChildProcess holder("MutexHolder", {"Global\\PX315MAINTENANCE"});
  ASSERT_EQ(holder.ReadLine(kLongMs), "created");
  ObjectResult mine = CreateNamedMutex("Global\\PX315MAINTENANCE", false);
  ASSERT_TRUE(mine.alreadyExisted()) << "a single-instance check sees the other process";
  EXPECT_EQ(WaitForObject(mine.object, 50).status, WaitStatus::Timeout);
  holder.Kill();
  // Nothing in the helper releases the mutex, so this wait can only end through its death; the
  // long limit leaves time to notice it.
  EXPECT_EQ(WaitForObject(mine.object, kLongMs).status, WaitStatus::Abandoned);
  EXPECT_TRUE(ReleaseNamedMutex(mine.object));
  EXPECT_EQ(WaitForObject(mine.object, 0).status, WaitStatus::Signalled) << "abandoned only once";
}

TEST_F(NamedObjectsTest, AnObjectLivesWhileAnyProcessHoldsAHandle) {
  ObjectResult created = CreateNamedEvent("Global\\kept", EventReset::Manual, false);
  ASSERT_EQ(created.status, ObjectStatus::Created);
  testing::ChildProcess keeper("EventKeeper");
  ASSERT_EQ(keeper.ReadLine(kLongMs), "holding");
  SetNamedEvent(created.object);
  // From here the helper's handle alone keeps the event, which was set just before, so finding it
  // set proves that state and object outlive their creator.
  created.object.Close();
  ObjectResult again = OpenNamedEvent("Global\\kept");
  ASSERT_EQ(again.status, ObjectStatus::Opened) << "the other process keeps it";
  EXPECT_EQ(WaitForObject(again.object, 0).status, WaitStatus::Signalled) << "with its state";
  // Closed before the kill, so that the helper's handle is the last one and its death alone
  // decides the next result.
  again.object.Close();
  keeper.Kill();
  EXPECT_EQ(OpenNamedEvent("Global\\kept").status, ObjectStatus::NotFound) << "a dead process holds nothing";
  EXPECT_EQ(CreateNamedEvent("Global\\kept", EventReset::Manual, false).status, ObjectStatus::Created);
}

// Takes the lock of the object table and stops, as a process stopped by
// SIGSTOP (or a debugger) in the middle of a call would.
PX_TEST_HELPER(TableLockStopper) {
  ObjectStatus failure{};
  auto mapping = named_objects_detail::MapCurrentTable(failure);
  // Ends before "locked" is said, so the parent's check of that line fails.
  if (!mapping) return 2;
  // Held by this scope, and so still held while the process is stopped inside raise().
  named_objects_detail::TableLock lock(*mapping->table, named_objects_detail::CallDeadline());
  testing::HelperSay("locked");
  ::raise(SIGSTOP);
  // Reached only if the process is continued; the test kills it while it is stopped.
  return 0;
}

// True once the process is stopped (state T in its stat line).
bool StoppedWithin(pid_t pid, int timeoutMs) {
  // Counts the sleeps alone, not the time spent reading, so the real limit is a little longer than
  // timeoutMs.
  for (int waited = 0; waited < timeoutMs; waited += 5) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // A line looks like "123 (name) T 1 ...". The name may itself hold blanks and brackets, so the
    // last ')' is taken, and the state letter stands two characters after it.
    const std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST_F(NamedObjectsTest, WaitsKeepTheirTimeOutWhileAStoppedProcessHoldsTheTable) {
  // Made before the helper takes the lock, since a creation after that would end as Busy.
  NamedObject event = CreateNamedEvent("Global\\never-set", EventReset::Manual, false).object;
  ASSERT_TRUE(event.valid());
  testing::ChildProcess stopper("TableLockStopper");
  ASSERT_EQ(stopper.ReadLine(kLongMs), "locked");
  // The helper says "locked" just before it stops, so the line alone does not prove that it has
  // stopped.
  ASSERT_TRUE(StoppedWithin(stopper.pid(), kLongMs));
  // Limits how long a call waits for the table's lock, so that the creation below gives up soon.
  SetNamedObjectLockTimeoutMs(300);

  struct Outcome {
    WaitStatus wait;
    std::int64_t waitMs;
    ObjectStatus create;
    bool set;
  };
  // Runs on a thread of its own, so that a call that hangs cannot hang the test as well.
  auto calls = std::async(std::launch::async, [&] {
    const auto start = std::chrono::steady_clock::now();
    Outcome o{};
    o.wait = WaitForObject(event, 200).status;
    o.waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    o.create = CreateNamedEvent("Global\\other", EventReset::Manual, false).status;
    o.set = SetNamedEvent(event);
    return o;
  });
  // The calls should need about 200 + 300 + 300 ms, so after 8 seconds one of them is stuck. The
  // kill has to come before get(), which waits for the thread without a limit.
  if (calls.wait_for(std::chrono::seconds(8)) != std::future_status::ready) {
    ADD_FAILURE() << "the calls are blocked by the stopped process";
    stopper.Kill();  // lets them go on, so that the test ends
  }
  const Outcome o = calls.get();
  // The wait ends as a plain time-out even though the table could not be read, so callers need no
  // separate case for a busy table.
  EXPECT_EQ(o.wait, WaitStatus::Timeout);
  EXPECT_LT(o.waitMs, 2000) << "a 200 ms wait keeps its time-out, give or take a moment";
  EXPECT_EQ(o.create, ObjectStatus::Busy) << "after the lock time-out";
  EXPECT_FALSE(o.set);

  stopper.Kill();
  // Created, not Opened, also shows that the attempt that ended as Busy left no entry behind.
  EXPECT_EQ(CreateNamedEvent("Global\\other", EventReset::Manual, false).status, ObjectStatus::Created)
      << "the lock of the killed process is taken over";
  EXPECT_TRUE(SetNamedEvent(event));
}

// Creates a mutex where the object table's folder is a file system of 64 KiB
// (full before the table fits), then again with room.
PX_TEST_HELPER(ObjectsOnAFullDisk) {
  // The folder is made by hand, as it must exist before a file system can be mounted on it.
  const std::filesystem::path kernel = SystemRoot() / "kernel";
  std::filesystem::create_directories(kernel);
  // The private mount namespace comes first, so that the small file system is seen by this process
  // and not by the rest of the machine.
  if (!testing::EnterPrivateMountNamespace() || !testing::MountSmallFileSystem(kernel, 64 << 10)) {
    testing::HelperSay("unsupported");
    return 0;
  }
  ObjectResult full = CreateNamedMutex("Global\\PX315MAINTENANCE", false);
  // Status and last error travel to the parent as two numbers with a blank between; the test
  // builds the same text from the constants.
  testing::HelperSay(std::to_string(static_cast<int>(full.status)) + " " + std::to_string(GetLastError()));
  // Grows the same file system to 4 MiB instead of mounting a new one, so the second attempt meets
  // whatever the failed one left.
  if (!testing::ResizeSmallFileSystem(kernel, 4 << 20)) return 2;
  ObjectResult roomy = CreateNamedMutex("Global\\PX315MAINTENANCE", false);
  testing::HelperSay(std::to_string(static_cast<int>(roomy.status)));
  return 0;
}

TEST_F(NamedObjectsTest, AFullDiskIsReportedNotACrash) {
  testing::ChildProcess helper("ObjectsOnAFullDisk");
  const auto first = helper.ReadLine(kLongMs);
  // Has to be checked before the comparison, which would otherwise fail on machines that do not
  // allow such namespaces.
  if (first == "unsupported") GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(first, std::to_string(static_cast<int>(ObjectStatus::DiskFull)) + " " + std::to_string(ERROR_DISK_FULL));
  EXPECT_EQ(helper.ReadLine(kLongMs), std::to_string(static_cast<int>(ObjectStatus::Created)))
      << "with room again, the table is made";
  EXPECT_EQ(helper.Wait(kLongMs), 0);
}

// Holds a mutex from process 1 of a PID namespace of its own, with its own
// /proc, as a process in a container does.
PX_TEST_HELPER(ContainedMutexHolder) {
  if (!testing::EnterPrivatePidNamespace()) {
    testing::HelperSay("unsupported");
    return 0;
  }
  // A process does not move into its new PID namespace itself; its next child does, and becomes
  // process 1 there.
  const pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    // Done in the child, because a /proc mount shows the PID namespace of the process that mounts
    // it.
    if (!testing::MountOwnProc()) {
      testing::HelperSay("unsupported");
      // Ends the child at once, without the exit handlers it inherited by the fork.
      std::_Exit(0);
    }
    ObjectResult m = CreateNamedMutex(args.at(0), true);
    // Says "holding" only if the mutex is valid and the process really has number 1, on which the
    // test rests.
    testing::HelperSay(m.object.valid() && ::getpid() == 1 ? "holding" : "failed");
    for (;;) ::pause();
  }
  // The outer process waits here as long as the child lives, so the parent has a process to kill.
  int status = 0;
  ::waitpid(child, &status, 0);
  return 0;
}

TEST_F(NamedObjectsTest, AHolderInAnotherPidNamespaceIsAliveUntilItEnds) {
  testing::ChildProcess holder("ContainedMutexHolder", {"Global\\PX315MAINTENANCE"});
  const auto said = holder.ReadLine(kLongMs);
  if (said == "unsupported") GTEST_SKIP() << "no private PID namespace here";
  ASSERT_EQ(said, "holding");
  // The table is shared although the process numbers are not: the holder's own number, 1, belongs
  // to a different process here, so that number alone cannot tell whether the holder lives.
  ObjectResult mine = OpenNamedMutex("Global\\PX315MAINTENANCE");
  ASSERT_EQ(mine.status, ObjectStatus::Opened);
  EXPECT_EQ(WaitForObject(mine.object, 100).status, WaitStatus::Timeout) << "process 1 over there is not ours";
  holder.Kill();  // and with it the contained process
  EXPECT_EQ(WaitForObject(mine.object, kLongMs).status, WaitStatus::Abandoned);
}

TEST_F(NamedObjectsTest, AFullTableSaysSo) {
  // Keeps a handle to each event; without it an event would vanish at the end of its round and the
  // table would never fill.
  std::vector<NamedObject> objects;
  for (std::uint32_t i = 0; i < kMaxNamedObjects; ++i) {
    ObjectResult r = CreateNamedEvent("Global\\event-" + std::to_string(i), EventReset::Manual, false);
    ASSERT_EQ(r.status, ObjectStatus::Created) << i;
    objects.push_back(std::move(r.object));
  }
  EXPECT_EQ(CreateNamedEvent("Global\\one-more", EventReset::Manual, false).status, ObjectStatus::TableFull);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // Destroys one handle, the last to its event, which frees exactly the place that the next
  // creation needs.
  objects.pop_back();
  EXPECT_EQ(CreateNamedEvent("Global\\one-more", EventReset::Manual, false).status, ObjectStatus::Created);
}

}  // namespace
}  // namespace platform
