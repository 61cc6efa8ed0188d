// The host's stand-in of the job companion.
#include "host/companion_listener.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>
#include <system_error>

#include "driver_common/companion_request.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/machine/machine_facts.h"
#include "platform/text/text_encoding.h"

namespace pxprint {
namespace {

// Holds the job companion's named objects while the host prints, and runs a thread that turns a
// message event into one callback and one answer event. The constructor makes the resident mutex
// first, so that a second companion backs off before it makes the others. The thread waits in
// short slices to notice the stop flag, which the destructor sets before it joins; the members are
// destroyed only after that.
constexpr std::uint32_t kPollMs = 50;
constexpr std::uint32_t kFileMutexMs = 5000;

}  // namespace

CompanionListener::CompanionListener(std::function<void(const std::string&)> onMessage)
    : onMessage_(std::move(onMessage)) {
  auto resident = platform::CreateNamedMutex(driver::kCompanionResidentMutexName, false);
  // The mutex is created unowned: that its name already existed is what tells of another
  // companion. No thread is started then, so running() stays false.
  if (!resident.object.valid() || resident.alreadyExisted()) return;
  resident_ = std::move(resident.object);
  fileMutex_ = platform::CreateNamedMutex(driver::kCompanionMutexName, false).object;
  message_ = platform::CreateNamedEvent(driver::kCompanionMessageEventName, platform::EventReset::Manual, false).object;
  answer_ = platform::CreateNamedEvent(driver::kCompanionAnswerEventName, platform::EventReset::Manual, false).object;
  if (!fileMutex_.valid() || !message_.valid() || !answer_.valid()) return;
  try {
    thread_ = std::thread([this] { Listen(); });
  } catch (const std::system_error& e) {
    startError_ = e.what();
  }
}

CompanionListener::~CompanionListener() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void CompanionListener::Listen() {
  while (!stop_) {
    // A wait that memory is too short for is tried again after a pause: the
    // event stays set for a message that came meanwhile.
    platform::WaitStatus woke = platform::WaitStatus::Failed;
    try {
      woke = platform::WaitForObject(message_, kPollMs).status;
    } catch (const std::bad_alloc&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
      continue;
    }
    if (woke != platform::WaitStatus::Signalled) continue;
    // The reset comes before the file is read. A message signalled during the handling sets the
    // event again and is taken in the next round; a later reset would wipe that signal out.
    platform::ResetNamedEvent(message_);
    // A message that memory is too short to show is counted, and answered
    // all the same: the driver waits for the answer.
    try {
      if (onMessage_) onMessage_(TakeMessage());
    } catch (const std::bad_alloc&) {
      ++lostMessages_;
    }
    platform::SetNamedEvent(answer_);
  }
}

std::string CompanionListener::TakeMessage() {
  const std::string path =
      platform::KnownFolderPath(platform::KnownFolder::Windows) + "\\" + driver::kCompanionRequestFile;
  const auto taken = platform::WaitForObject(fileMutex_, kFileMutexMs).status;
  // An abandoned mutex is granted to the waiter as well, so it counts as taken and is released
  // below. Any other outcome leaves without touching the file.
  if (taken != platform::WaitStatus::Signalled && taken != platform::WaitStatus::Abandoned) return {};
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = platform::ReadWholeFile(path, sizeof(driver::CompanionRequest));
  } catch (...) {
    platform::ReleaseNamedMutex(fileMutex_);
    throw;
  }
  platform::ReleaseNamedMutex(fileMutex_);
  if (!bytes || bytes->size() != sizeof(driver::CompanionRequest)) return {};
  driver::CompanionRequest record;
  std::memcpy(&record, bytes->data(), sizeof record);
  // The length is bounded by the field, because a text that fills it has no terminating zero.
  const std::string ansi(record.text, strnlen(record.text, sizeof record.text));
  return platform::Utf16ToUtf8(platform::SystemAnsiToWide(ansi)).value_or(ansi);
}

// For "Platen Size Error(-422)" the bracket is found at index 17 of 23 characters, and the 4
// characters after it, "-422", are parsed. The shortest text with a code is four long, as in
// "(-1)".
int MessageCode(const std::string& text) {
  if (text.size() < 4 || text.back() != ')') return 0;
  const std::size_t open = text.rfind('(');
  if (open == std::string::npos) return 0;
  const std::string digits = text.substr(open + 1, text.size() - open - 2);
  char* end = nullptr;
  const long code = std::strtol(digits.c_str(), &end, 10);
  // Characters left after the number, as in "(-42x)", make the answer 0, and so do zero and
  // positive numbers. The lower bound keeps the cast to int exact where long is wider.
  if (digits.empty() || *end != 0 || code >= 0 || code < -2147483647L - 1) return 0;
  return static_cast<int>(code);
}

}  // namespace pxprint
