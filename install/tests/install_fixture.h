// Test support of the driver installer: a fresh machine with the system's
// printer set-up entry and rundll32, a driver package folder, a recording
// window, and the spooler's state as readable lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "install_host.h"
#include "platform/testing/platform_fixture.h"

namespace install::testing {

// Records what the steps ask of the installer's window.
class RecordingHost : public InstallHost {
 public:
  void ShowApiError(std::string_view context, std::uint32_t code) override {
    apiErrors.emplace_back(std::string(context), code);
  }
  void PumpMessages() override { ++pumps; }
  void* OwnerWindow() override { return nullptr; }
  void SetStatusLine(std::string_view text) override { statusLines.emplace_back(text); }
  void ShowCopyingNotice() override { ++noticesShown; }
  void CloseCopyingNotice() override { ++noticesClosed; }

  std::vector<std::pair<std::string, std::uint32_t>> apiErrors;
  int pumps = 0;
  std::vector<std::string> statusLines;
  int noticesShown = 0;
  int noticesClosed = 0;
};

// A machine of the test's root with the system's printer set-up entry and
// rundll32 in its system folder (PX315_SYSTEM_ROOT names the root, as
// printui.dll reads it), and a driver package folder beside it: the port
// monitor's libraries (built), a set-up information file listing two driver
// files, and those files.
class InstallMachine {
 public:
  explicit InstallMachine(const std::filesystem::path& root);
  ~InstallMachine();
  InstallMachine(const InstallMachine&) = delete;
  InstallMachine& operator=(const InstallMachine&) = delete;
  const std::string& packageFolder() const { return package_; }

 private:
  platform::testing::TempDir packageDir_;
  std::string package_;
};

// The spooler as sorted lines: "monitor NAME LIBRARY", "port NAME MONITOR",
// "driver NAME", "printer NAME PORT DRIVER".
std::vector<std::string> SpoolerPicture();
// The picture of a fresh machine after one installation: its own local
// port, and the monitor, driver and file-output printer installed.
inline const std::vector<std::string> kFreshlyInstalledSpooler = {
    "driver Quorvex PX-315",
    "monitor Local Port localspl.dll",
    "monitor PXFPort PXFportmon.dll",
    "port LPT1: Local Port",
    "port PXFPort PXFPort",
    "printer Quorvex PX-315 FileOutput PXFPort Quorvex PX-315",
};
void AddDriver(const char* name);
void AddFileOutputMonitor();
void AddPrinter(const char* name, const char* port, const char* driver);
// The port of a printer, or "" when there is none of that name.
std::string PortOf(const char* name);
bool DriverInstalled(const char* name);
// Replaces the system folder's rundll32 by a script that writes its
// arguments, one per line, to C:\rundll32-args.txt and installs nothing.
void UseRecordingRundll();

class InstallTest : public platform::testing::PlatformTest {
 protected:
  InstallTest() : machine_(root()) {}
  const std::string& packageFolder() const { return machine_.packageFolder(); }

 private:
  InstallMachine machine_;
};

}  // namespace install::testing
