// The companion channel across processes: a stand-in companion in a second
// process reads the request file and answers; without a companion nothing
// is written; a companion that ends without answering does not hold the job.
#include "report/companion_channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "platform/files/files.h"
#include "platform/base/identity.h"
#include "platform/files/known_folders.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_location.h"
#include "platform/objects/named_objects.h"
#include "platform/testing/helper_process.h"
#include "platform/testing/platform_fixture.h"
#include "report/error_report.h"

namespace render {
namespace {

using namespace platform;

std::string RequestFile() { return KnownFolderPath(KnownFolder::Windows) + "\\" + driver::kCompanionRequestFile; }

// The companion's side: keeps its resident mutex, takes one request and
// says its kind, length and text; answers unless told "silent".
PX_TEST_HELPER(CompanionStandIn) {
  auto resident = CreateNamedMutex(driver::kCompanionResidentMutexName, false);
  auto fileMutex = CreateNamedMutex(driver::kCompanionMutexName, false);
  auto message = CreateNamedEvent(driver::kCompanionMessageEventName, EventReset::Manual, false);
  auto answer = CreateNamedEvent(driver::kCompanionAnswerEventName, EventReset::Manual, false);
  if (!resident.object.valid() || !message.object.valid() || !answer.object.valid()) return 2;
  platform::testing::HelperSay("ready");
  if (WaitForObject(message.object, 10000).status != WaitStatus::Signalled) return 3;
  ResetNamedEvent(message.object);
  WaitForObject(fileMutex.object, 5000);
  const auto bytes = ReadWholeFile(RequestFile());
  ReleaseNamedMutex(fileMutex.object);
  // The file must be exactly one record long; this also keeps the copy below within the bytes
  // read.
  if (!bytes || bytes->size() != sizeof(driver::CompanionRequest)) return 4;
  driver::CompanionRequest record;
  std::memcpy(&record, bytes->data(), sizeof record);
  bool zerosBehind = true;
  // Everything from the NUL to the end of the field must be zero. "Platen Size Error(-422)" has 23
  // characters, so bytes 23 onward are checked for leftovers.
  for (std::size_t i = std::strlen(record.text); i < sizeof record.text; ++i) zerosBehind &= record.text[i] == 0;
  platform::testing::HelperSay("kind " + std::to_string(record.kind) + (zerosBehind ? " zeros" : " garbage") + " " +
                     record.text);
  // Returning here closes the named objects with the answer event never set.
  if (!args.empty() && args[0] == "silent") return 0;
  SetNamedEvent(answer.object);
  return 0;
}

class CompanionChannelTest : public platform::testing::PlatformTest {
 protected:
  CompanionChannelTest() {
    OverrideModuleFolder("K315Uni.dll", PX_BIN_FOLDER);
    SetSystemVersion({10, 0});
    SetCompanionWaits({5000, 5000, 5000, 50});
  }
  ~CompanionChannelTest() override {
    ClearModuleOverrides();
    SetCompanionWaits({});
    SetProcessIdentity(Identity::LoggedOnUser);
    RevertToProcessIdentity();
  }
};

TEST_F(CompanionChannelTest, FailureReachesTheRunningCompanion) {
  platform::testing::ChildProcess companion("CompanionStandIn");
  ASSERT_EQ(companion.ReadLine(5000), "ready");
  // The spooler's rendering thread prints as the user.
  SetProcessIdentity(Identity::Spooler);
  // Process and thread identity differ on purpose: a file created by the spooler shows that the
  // sender dropped the user's identity to write it.
  SetThreadIdentity(Identity::LoggedOnUser);

  VLLog(-422);

  EXPECT_EQ(companion.ReadLine(5000), "kind 1 zeros Platen Size Error(-422)");
  EXPECT_EQ(companion.Wait(5000), 0);
  EXPECT_EQ(ThreadIdentity(), Identity::LoggedOnUser) << "the thread prints as the user again";
  EXPECT_EQ(FileCreator(RequestFile()), Identity::Spooler) << "the request file is the spooler's";
  // The event may have vanished with the companion's handles, so it is checked only if it still
  // exists. A signal left set could pass for the answer to a later request.
  auto answer = OpenNamedEvent(driver::kCompanionAnswerEventName);
  if (answer.object.valid()) {
    EXPECT_EQ(WaitForObject(answer.object, 0).status, WaitStatus::Timeout) << "the answer is left reset";
  }
}

TEST_F(CompanionChannelTest, WithoutCompanionNothingIsWrittenOrSignalled) {
  EXPECT_EQ(SendToCompanion(u"Internal Error(-1)"), CompanionResult::NotRunning);
  EXPECT_FALSE(FileExists(RequestFile()));
  EXPECT_EQ(OpenNamedMutex(driver::kCompanionResidentMutexName).status, ObjectStatus::NotFound)
      << "looking for the companion does not make it seem to run";
  EXPECT_EQ(OpenNamedEvent(driver::kCompanionMessageEventName).status, ObjectStatus::NotFound);
}

TEST_F(CompanionChannelTest, CompanionThatEndsWithoutAnsweringDoesNotHoldTheJob) {
  platform::testing::ChildProcess companion("CompanionStandIn", {"silent"});
  ASSERT_EQ(companion.ReadLine(5000), "ready");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendToCompanion(u"Printer Disconnected(-410)"), CompanionResult::NoAnswer);
  // This is shorter than the 5000 waits of the fixture, so the sender has to notice that the
  // companion ended.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(companion.ReadLine(5000), "kind 1 zeros Printer Disconnected(-410)");
}

TEST_F(CompanionChannelTest, LongTextIsCutAtItsLimit) {
  platform::testing::ChildProcess companion("CompanionStandIn");
  ASSERT_EQ(companion.ReadLine(5000), "ready");
  // Cutting is no failure: 3000 characters go in, 2019 arrive, and the result is still Delivered.
  EXPECT_EQ(SendToCompanion(std::u16string(3000, u'x')), CompanionResult::Delivered);
  EXPECT_EQ(companion.ReadLine(5000), "kind 1 zeros " + std::string(2019, 'x'));
}

}  // namespace
}  // namespace render
