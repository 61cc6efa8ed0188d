// The request loop: the channel's objects, the request file, dispatch.
#include "companion/request_loop.h"

#include <array>
#include <chrono>
#include <new>
#include <thread>

#include "companion/companion_texts.h"
#include "companion/request_record.h"
#include "companion/viewer_call.h"
#include "platform/files/file_handle.h"
#include "platform/files/known_folders.h"
#include "platform/machine/machine_facts.h"
#include "platform/objects/named_objects.h"
#include "platform/ui/message_box.h"

namespace companion {
namespace {

namespace ui = platform::ui;

constexpr std::chrono::milliseconds kNoMemoryPause{50};

bool Taken(platform::WaitStatus status) {
  return status == platform::WaitStatus::Signalled || status == platform::WaitStatus::Abandoned;
}

bool IsSet(const platform::NamedObject& event) {
  return platform::WaitForObject(event, 0).status == platform::WaitStatus::Signalled;
}

void ShowError(std::u16string_view text) {
  ui::MessageBox(ui::Hwnd{}, text, kMessageCaption, ui::MB_SYSTEMMODAL | ui::MB_ICONERROR);
}

}  // namespace

std::optional<driver::CompanionRequest> ReadRequestFile() {
  const std::string path =
      platform::KnownFolderPath(platform::KnownFolder::Windows) + "\\" + driver::kCompanionRequestFile;
  // One record's worth is read; whatever follows it is left unread.
  platform::FileHandle file(path, platform::FileHandle::Mode::ReadExisting);
  if (!file.is_open()) return std::nullopt;
  std::array<std::uint8_t, sizeof(driver::CompanionRequest)> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const std::size_t n = file.Read(std::span(bytes).subspan(got));
    if (n == 0) break;
    got += n;
  }
  if (file.failed()) return std::nullopt;
  return RecordFromBytes(std::span(bytes).first(got));
}

void DispatchRequest(const driver::CompanionRequest& record, const HandOverSetup& setup) {
  switch (static_cast<driver::CompanionRequestKind>(record.kind)) {
    case driver::CompanionRequestKind::Message:
      ShowError(platform::SystemAnsiToWide(MessageText(record)));
      return;
    case driver::CompanionRequestKind::PrintFile:
      HandOverPrintFile(SplitHandOverTexts(record), kViewerEntryGeneric, setup);
      return;
    case driver::CompanionRequestKind::PrintFileAlt:
      HandOverPrintFile(SplitHandOverTexts(record), kViewerEntryModel, setup);
      return;
  }
  ShowError(kDataErrorText);
}

namespace {

// Reads the request under the channel's file mutex and serves it. Memory
// that runs out on the way ends this request only: the loop answers the
// sender as for any request it is done with and serves the next one.
void ServeRequest(const platform::NamedObject& fileMutex, const HandOverSetup& setup) {
  bool held = false;
  try {
    std::optional<driver::CompanionRequest> record;
    if (Taken(platform::WaitForObject(fileMutex, platform::kWaitForever).status)) {
      held = true;
      record = ReadRequestFile();
      held = false;
      platform::ReleaseNamedMutex(fileMutex);
    }
    if (record)
      DispatchRequest(*record, setup);
    else
      ShowError(kDataErrorText);
  } catch (const std::bad_alloc&) {
    if (held) platform::ReleaseNamedMutex(fileMutex);
  }
}

}  // namespace

LoopEnd RunRequestLoop(const HandOverSetup& setup) {
  // The resident mutex first: a second companion leaves at once, before it
  // has touched any object the first one serves.
  auto resident = platform::CreateNamedMutex(driver::kCompanionResidentMutexName, false);
  if (!resident.object.valid()) return LoopEnd::ChannelFailed;
  if (resident.alreadyExisted()) return LoopEnd::AlreadyRunning;

  auto fileMutex = platform::CreateNamedMutex(driver::kCompanionMutexName, false);
  auto terminal = platform::CreateNamedEvent(driver::kCompanionTerminalEventName, platform::EventReset::Manual, false);
  auto message = platform::CreateNamedEvent(driver::kCompanionMessageEventName, platform::EventReset::Manual, false);
  auto answer = platform::CreateNamedEvent(driver::kCompanionAnswerEventName, platform::EventReset::Manual, false);
  if (!fileMutex.object.valid() || !terminal.object.valid() || !message.object.valid() || !answer.object.valid())
    return LoopEnd::ChannelFailed;
  platform::ResetNamedEvent(terminal.object);
  platform::ResetNamedEvent(message.object);
  platform::ResetNamedEvent(answer.object);

  const std::array<const platform::NamedObject*, 2> wakers = {&message.object, &terminal.object};
  bool stop = false;
  while (!stop) {
    bool terminalSet = false, messageSet = false;
    try {
      const platform::WaitResult woke = platform::WaitForObjects(wakers, false, platform::kWaitForever);
      if (woke.status == platform::WaitStatus::Failed) return LoopEnd::ChannelFailed;
      terminalSet = IsSet(terminal.object);
      messageSet = IsSet(message.object);
    } catch (const std::bad_alloc&) {
      // No memory to wait with: tried again after a pause (an event set
      // meanwhile stays set).
      std::this_thread::sleep_for(kNoMemoryPause);
      continue;
    }
    if (terminalSet) {
      platform::ResetNamedEvent(terminal.object);
      stop = true;
    }
    if (!messageSet) continue;
    platform::ResetNamedEvent(message.object);
    ServeRequest(fileMutex.object, setup);
    platform::SetNamedEvent(answer.object);
  }
  return LoopEnd::Stopped;
}

}  // namespace companion
