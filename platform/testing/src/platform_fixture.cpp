// Test fixture of the platform stand-ins.
#include "platform/testing/platform_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <system_error>

#include "platform/base/faults.h"
#include "platform/base/identity.h"
#include "platform/modules/module_location.h"
#include "platform/objects/named_objects.h"
#include "platform/process/process_arguments.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "platform/files/system_root.h"

namespace platform::testing {
namespace {
// Gives each test a fresh directory as its system root and puts process-wide settings back around
// it. The root is set before its layout is made, and cleared before the directory is deleted.
// Settings are reset both before and after a test, so neither inherits from the other.
std::atomic<int> gTempCounter{0};
}

TempDir::TempDir(const std::string& prefix) {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    // The pid separates test processes running at once, the atomic counter the directories of one
    // process: "px315-root-4242-0", then "-1".
    path_ = base / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(gTempCounter++));
    std::error_code ec;
    if (std::filesystem::create_directory(path_, ec)) break;
    // A name already taken leads to the next number; other failures would repeat forever, so they
    // abort.
    if (ec && !std::filesystem::exists(path_)) std::abort();
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

ScopedSystemRoot::ScopedSystemRoot() : dir_("px315-root") {
  SetSystemRoot(dir_.path());
  if (!EnsureSystemRootLayout()) std::abort();
}

ScopedSystemRoot::~ScopedSystemRoot() { ClearSystemRoot(); }

namespace {

// Puts back every process-wide setting a test may change.
void ResetProcessState() {
  ClearFaults();
  ClearModuleOverrides();
  ClearProcessArguments();
  SetProcessIdentity(Identity::LoggedOnUser);
  RevertToProcessIdentity();
  SetRegistryLockTimeoutMs(5000);
  SetSpoolLockTimeoutMs(5000);
  SetNamedObjectLockTimeoutMs(5000);
}

}  // namespace

PlatformTest::PlatformTest() {
  ResetProcessState();
  SetClock(&clock_);
}

PlatformTest::~PlatformTest() {
  // The clock is a member of the fixture, so it must be uninstalled before it is destroyed.
  SetClock(nullptr);
  ResetProcessState();
}

}  // namespace platform::testing
