// Installing the driver with the printer set-up entry, two ways.
#include "driver_setup.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "install_codes.h"
#include "install_names.h"
#include "platform/files/known_folders.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_loader.h"
#include "platform/process/process.h"
#include "platform/text/text_encoding.h"
#include "spool_listing.h"

namespace install {
namespace {

// The set-up entry as printui.dll exports it.
using PrintUiEntryFn = void (*)(void* window, void* instance, const char16_t* commandLine, int show);
// Passed as the last argument of the entry; 5 is SW_SHOW, so what the entry displays is visible.
constexpr int kShowWindow = 5;
constexpr auto kWaitStep = std::chrono::milliseconds(100);

// Wraps a value in double quotes so that its blanks do not split it into several arguments. Quotes
// inside the value are not escaped, so it must not contain any.
std::string Quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

// The worker thread's run of the set-up entry.
int RunPrintUiEntry(void* window, const std::u16string& arguments) {
  // The library object has to outlive the call below, because the entry's address is valid only
  // while the library is loaded.
  platform::LoadedLibrary printui = platform::LoadLibraryFromKnownFolder(platform::KnownFolder::System, kPrintUiLibrary);
  if (!printui.loaded()) return kPrintUiNotLoaded;
  const auto entry = printui.FindExportAs<PrintUiEntryFn>(kPrintUiEntryWide);
  if (!entry) return kPrintUiEntryMissing;
  entry(window, nullptr, arguments.c_str(), kShowWindow);
  // The entry returns nothing, so this code says only that the call came back. Whether a driver is
  // there is found out by FindPXDriver.
  return kInstallOk;
}

}  // namespace

// With the folder C:\Setup and Windows6 the result is /ia /m "Quorvex PX-315" /f
// "C:\Setup\PX-315.inf" /h "x64". Only Windows50 takes the other branch, which also adds /v.
std::string SetupEntryArguments(const InstallContext& context, OsKind os) {
  std::string args = "/ia /m " + Quoted(kDriverName) + " /f " +
                     Quoted(context.sourceFolder + "\\" + std::string(kSetupInformationFile)) + " /h ";
  if (os == OsKind::Windows50) args += Quoted("Intel") + " /v " + Quoted("Windows 2000");
  else args += Quoted("x64");
  return args;
}

int FindPXDriver(InstallHost* host) {
  const auto records = ListDrivers(host, "FindPXDriver");
  // A failed listing stays distinct from "not installed", but InstallDriver compares with 1 and so
  // treats both as no driver.
  if (!records) return -1;
  for (const platform::DriverInfo2& d : records->As<platform::DriverInfo2>())
    if (d.name && std::string_view(d.name) == kDriverName) return 1;
  return 0;
}

int InstallDriverInProcess(InstallContext& context, OsKind os) {
  const std::u16string arguments = platform::SystemAnsiToWide(SetupEntryArguments(context, os));
  void* window = context.host.OwnerWindow();
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  int exitCode = 0;
  // The lambda captures the locals by reference, so this function must not return before the join
  // below.
  std::thread worker([&] {
    const int code = RunPrintUiEntry(window, arguments);
    // The code and the flag change under one lock, so the waiting thread never sees done set with
    // a stale exitCode.
    std::lock_guard lock(mutex);
    exitCode = code;
    done = true;
    finished.notify_all();
  });
  for (;;) {
    {
      // The inner scope releases the lock before messages are pumped; holding it there would block
      // the worker when it reports its result. The predicate covers spurious wake-ups and a worker
      // that finished before the wait began.
      std::unique_lock lock(mutex);
      if (finished.wait_for(lock, kWaitStep, [&] { return done; })) break;
    }
    context.host.PumpMessages();
  }
  worker.join();
  return exitCode;
}

int InstallDriverByRundll(InstallContext& context, OsKind os) {
  const std::string system = platform::KnownFolderPath(platform::KnownFolder::System);
  const std::string program = system + "\\" + std::string(kRundllProgram);
  // rundll32 expects the library, a comma and the entry's name, then the arguments. The name has
  // no W here, since rundll32 looks for the wide form itself.
  const std::string commandLine = Quoted(program) + " " + Quoted(system + "\\" + std::string(kPrintUiLibrary)) +
                                  ",PrintUIEntry " + SetupEntryArguments(context, os);
  auto process = platform::StartProcess(program, commandLine, {});
  if (!process) return kRundllNotStarted;
  if (os == OsKind::Windows6) {
    while (!process->Wait(static_cast<std::uint32_t>(kWaitStep.count()))) context.host.PumpMessages();
  } else {
    process->Wait(platform::kWaitForever);
  }
  // The program's exit code is not read; success here means only that it was started and has
  // ended.
  return kInstallOk;
}

int InstallDriver(InstallContext& context, OsKind os) {
  using Way = int (*)(InstallContext&, OsKind);
  const bool inProcessFirst = os == OsKind::Windows6;
  const Way first = inProcessFirst ? &InstallDriverInProcess : &InstallDriverByRundll;
  const Way second = inProcessFirst ? &InstallDriverByRundll : &InstallDriverInProcess;
  int result = first(context, os);
  // A way counts only when its code is not negative and the driver is then listed. If the first
  // way returns 0 but no driver appears, the second still runs.
  if (result >= 0 && FindPXDriver(&context.host) == 1) return result;
  result = second(context, os);
  // The second way's code replaces the first's: kRundllNotStarted followed by kPrintUiNotLoaded
  // gives kPrintUiNotLoaded.
  if (result < 0) return result;
  return FindPXDriver(&context.host) == 1 ? result : kDriverNotInstalled;
}

}  // namespace install
