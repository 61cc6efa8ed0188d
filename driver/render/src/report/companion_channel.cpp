// The companion channel's writer: named objects, the request file, bounded waits.
#include "report/companion_channel.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <span>
#include <string>

#include "driver_common/ansi_field.h"
#include "platform/files/files.h"
#include "platform/base/identity.h"
#include "platform/files/known_folders.h"
#include "platform/machine/machine_facts.h"
#include "platform/objects/named_objects.h"

namespace render {
namespace {

std::mutex gWaitsLock;
CompanionWaits gWaits;

bool Taken(platform::WaitStatus status) {
  return status == platform::WaitStatus::Signalled || status == platform::WaitStatus::Abandoned;
}

bool CompanionRuns() { return platform::OpenNamedMutex(driver::kCompanionResidentMutexName).object.valid(); }

// Waits for the answer event in slices, giving up when the companion has
// ended or the whole wait is over.
bool WaitForAnswer(const platform::NamedObject& answer, const CompanionWaits& waits) {
  std::uint32_t waited = 0;
  while (waited < waits.answerMs) {
    const std::uint32_t slice = std::min(waits.checkMs, waits.answerMs - waited);
    const platform::WaitResult r = platform::WaitForObject(answer, slice);
    if (r.status == platform::WaitStatus::Signalled) return true;
    if (r.status != platform::WaitStatus::Timeout) return false;
    waited += slice;
    if (!CompanionRuns()) return platform::WaitForObject(answer, 0).status == platform::WaitStatus::Signalled;
  }
  return false;
}

}  // namespace

void SetCompanionWaits(const CompanionWaits& waits) {
  std::lock_guard lock(gWaitsLock);
  gWaits = waits;
}

CompanionWaits CurrentCompanionWaits() {
  std::lock_guard lock(gWaitsLock);
  return gWaits;
}

bool WriteCompanionFile(const driver::CompanionRequest& record) {
  // The file belongs to the spooler, not to the user the job prints for.
  // The scope puts the thread's identity back whatever happens.
  platform::ScopedProcessIdentity asSpooler;
  const std::string path = platform::KnownFolderPath(platform::KnownFolder::Windows) + "\\" +
                           driver::kCompanionRequestFile;
  return platform::WriteWholeFile(
      path, std::span(reinterpret_cast<const std::uint8_t*>(&record), sizeof record));
}

CompanionResult SendToCompanion(std::u16string_view text) {
  // The companion is looked for without creating its mutex: a mutex made
  // here would make the next writer believe it runs.
  if (!CompanionRuns()) return CompanionResult::NotRunning;
  const CompanionWaits waits = CurrentCompanionWaits();

  auto writer = platform::CreateNamedMutex(driver::kCompanionWriterMutexName, false);
  auto fileMutex = platform::CreateNamedMutex(driver::kCompanionMutexName, false);
  auto message = platform::CreateNamedEvent(driver::kCompanionMessageEventName, platform::EventReset::Manual, false);
  auto answer = platform::CreateNamedEvent(driver::kCompanionAnswerEventName, platform::EventReset::Manual, false);
  if (!writer.object.valid() || !fileMutex.object.valid() || !message.object.valid() || !answer.object.valid())
    return CompanionResult::ChannelFailed;

  if (!Taken(platform::WaitForObject(writer.object, waits.writerMs).status)) return CompanionResult::Busy;
  struct WriterRelease {
    const platform::NamedObject& m;
    ~WriterRelease() { platform::ReleaseNamedMutex(m); }
  } releaseWriter{writer.object};

  platform::ResetNamedEvent(message.object);
  platform::ResetNamedEvent(answer.object);
  driver::CompanionRequest record{};
  record.kind = static_cast<std::int32_t>(driver::CompanionRequestKind::Message);
  driver::StoreAnsiField(text, std::span<char>(record.text));

  if (!Taken(platform::WaitForObject(fileMutex.object, waits.fileMutexMs).status)) return CompanionResult::Busy;
  WriteCompanionFile(record);  // a file that cannot be written still signals: the companion shows what it holds
  platform::ReleaseNamedMutex(fileMutex.object);

  platform::SetNamedEvent(message.object);
  const bool answered = WaitForAnswer(answer.object, waits);
  platform::ResetNamedEvent(answer.object);
  return answered ? CompanionResult::Delivered : CompanionResult::NoAnswer;
}

}  // namespace render
