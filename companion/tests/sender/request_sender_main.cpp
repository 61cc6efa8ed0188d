// companion_request_sender: a request to the running job companion of the
// system root, as the rendering plug-in (a message) or an outside sender (a
// print-file hand-over) would write it; for tests that start the companion
// as a program. It does not wait for the companion's answer.
//
// Usage: companion_request_sender message TEXT
//        companion_request_sender handover WINDOWS_PATH
//        companion_request_sender --help
// Exit codes: 0 sent; 1 no companion ran within 10 seconds, or the request
// could not be written; 2 a bad command line.
#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "driver_common/companion_request.h"
#include "handover_fixture.h"
#include "platform/files/files.h"
#include "platform/objects/named_objects.h"

namespace {

bool CompanionRuns() {
  for (int i = 0; i < 1000; ++i) {
    if (platform::OpenNamedMutex(driver::kCompanionResidentMutexName).object.valid() &&
        platform::OpenNamedEvent(driver::kCompanionMessageEventName).object.valid())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool Send(const driver::CompanionRequest& record) {
  auto fileMutex = platform::CreateNamedMutex(driver::kCompanionMutexName, false);
  auto message = platform::OpenNamedEvent(driver::kCompanionMessageEventName);
  if (!fileMutex.object.valid() || !message.object.valid()) return false;
  if (platform::WaitForObject(fileMutex.object, 5000).status != platform::WaitStatus::Signalled) return false;
  const std::string requestFile = std::string("C:\\Windows\\") + driver::kCompanionRequestFile;
  const bool written = platform::WriteWholeFile(
      requestFile, std::span(reinterpret_cast<const std::uint8_t*>(&record), sizeof record));
  platform::ReleaseNamedMutex(fileMutex.object);
  return written && platform::SetNamedEvent(message.object);
}

constexpr const char* kUsage = "usage: companion_request_sender message TEXT | handover WINDOWS_PATH\n";

// What --help says after the usage line.
constexpr const char* kHelp =
    "A test helper: writes a request to the job companion (pxmsg) running on the\n"
    "system root in $PX315_SYSTEM_ROOT, as the driver writes a message or an outside\n"
    "sender a print-file hand-over, and does not wait for its answer.\n"
    "  message TEXT            a message the companion shows in a box\n"
    "  handover WINDOWS_PATH   a print file handed over to the viewer\n"
    "Exit codes: 0 sent; 1 no companion ran within 10 seconds, or the request could\n"
    "not be written; 2 a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  const std::string_view command = argc == 3 ? argv[1] : "";
  if (command != "message" && command != "handover") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  driver::CompanionRequest record{};
  if (command == "message") {
    record.kind = static_cast<std::int32_t>(driver::CompanionRequestKind::Message);
    std::string(argv[2]).copy(record.text, sizeof record.text - 1);
  } else {
    record = companion::testing::HandOverRecord(static_cast<int>(driver::CompanionRequestKind::PrintFileAlt),
                                                companion::testing::Texts(argv[2]));
  }
  if (!CompanionRuns()) {
    std::fputs("companion_request_sender: no companion runs on this system root\n", stderr);
    return 1;
  }
  if (!Send(record)) {
    std::fputs("companion_request_sender: the request could not be written\n", stderr);
    return 1;
  }
  return 0;
}
