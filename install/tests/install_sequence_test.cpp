// The install sequence on a machine of its own: a fresh install, a second
// run, the family's printers parked and moved back, the system check, the
// two ways of the set-up entry by system version, and a failure at each
// step leaving the spooler as it was.
#include "install_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install_codes.h"
#include "install_fixture.h"
#include "platform/spooler/driver_folder.h"
#include "platform/base/faults.h"
#include "platform/files/file_version.h"
#include "platform/files/files.h"
#include "platform/machine/machine_facts.h"
#include "platform/spooler/spooler.h"

namespace install {
namespace {

using namespace testing;

class InstallSequenceTest : public InstallTest {
 protected:
  InstallRun Run() { return RunInstallSequence(host_, packageFolder()); }
  RecordingHost host_;
};

TEST_F(InstallSequenceTest, FreshMachineGetsMonitorDriverAndFileOutputPrinter) {
  const InstallRun run = Run();
  ASSERT_EQ(run.result, kInstallOk);
  EXPECT_TRUE(host_.apiErrors.empty()) << host_.apiErrors.front().first;
  EXPECT_EQ(run.os, OsKind::Windows6);
  EXPECT_EQ(host_.statusLines, std::vector<std::string>{"Now Installing..."});
  EXPECT_EQ(host_.noticesShown, 1);
  EXPECT_EQ(host_.noticesClosed, 1);
  EXPECT_EQ(SpoolerPicture(), kFreshlyInstalledSpooler);
  EXPECT_TRUE(platform::FileExists("C:\\Windows\\System32\\libPXFportmon.so"));
  EXPECT_TRUE(platform::FileExists("C:\\Windows\\System32\\libPXFportui.so"));
  EXPECT_TRUE(platform::FileExists(platform::PrinterDriverFolder() + "\\libK315Uni.so"));
  EXPECT_TRUE(platform::FileExists("C:\\Windows\\INF\\oem0.inf"));
}

// Run again: the same spooler, the stale copy of the set-up information
// replaced by the new one, no second printer.
TEST_F(InstallSequenceTest, SecondRunLeavesOneOfEverything) {
  ASSERT_EQ(Run().result, kInstallOk);
  const auto once = SpoolerPicture();
  const InstallRun again = Run();
  EXPECT_EQ(again.result, kInstallOk);
  EXPECT_TRUE(again.modelSeen);
  EXPECT_TRUE(host_.apiErrors.empty()) << host_.apiErrors.front().first;
  EXPECT_EQ(SpoolerPicture(), once);
  EXPECT_TRUE(platform::FileExists("C:\\Windows\\INF\\oem0.inf"));
  EXPECT_FALSE(platform::FileExists("C:\\Windows\\INF\\oem1.inf"));
}

// Every printer on "PXFPort" (any case) is parked on "LPT1:" while the
// monitor is replaced; after the driver install every printer of the family
// on "LPT1:" goes to "PXFPort", parked by this run or not, and so do the
// parked printers of other makers. (The spooler keeps a port's own name for
// every printer on it, so "lpt1:" cannot be set up here.)
TEST_F(InstallSequenceTest, FamilyPrintersOnLpt1AndTheParkedOnesMoveToTheFilePort) {
  AddFileOutputMonitor();
  AddDriver("Quorvex PX-208");
  AddDriver("Other Maker Jet");
  const struct {
    const char* printer;
    const char* portBefore;
    const char* driver;
    const char* portAfter;
  } cases[] = {
      {"PX-208 File", "pxfport", "Quorvex PX-208", "PXFPort"},
      {"Jet on the file port", "PXFPort", "Other Maker Jet", "PXFPort"},
      {"PX-208 Parallel", "LPT1:", "Quorvex PX-208", "PXFPort"},
      {"Jet on LPT1", "LPT1:", "Other Maker Jet", "LPT1:"},
  };
  for (const auto& c : cases) AddPrinter(c.printer, c.portBefore, c.driver);
  const InstallRun run = Run();
  ASSERT_EQ(run.result, kInstallOk);
  EXPECT_TRUE(run.familySeen);
  EXPECT_FALSE(run.modelSeen);
  for (const auto& c : cases) EXPECT_EQ(PortOf(c.printer), c.portAfter) << c.printer;
  EXPECT_EQ(PortOf("Quorvex PX-315 FileOutput"), "PXFPort");
  EXPECT_TRUE(host_.apiErrors.empty());
}

// A printer of the model already there: no file-output printer is added;
// the model's printer on "LPT1:" is moved to "PXFPort" as a printer of the
// family.
TEST_F(InstallSequenceTest, NoFileOutputPrinterWhenTheModelHasAPrinter) {
  AddDriver("Quorvex PX-315 USB");
  AddPrinter("PX-315 at the shop", "LPT1:", "Quorvex PX-315 USB");
  const InstallRun run = Run();
  ASSERT_EQ(run.result, kInstallOk);
  EXPECT_TRUE(run.modelSeen);
  EXPECT_EQ(PortOf("Quorvex PX-315 FileOutput"), "");
  EXPECT_EQ(PortOf("PX-315 at the shop"), "PXFPort");
}

// The file-output printer already there (on another port): it is put on
// "PXFPort" and the step succeeds.
TEST_F(InstallSequenceTest, AnExistingFileOutputPrinterIsPutOnItsPort) {
  ASSERT_EQ(Run().result, kInstallOk);
  // The printer now uses another maker's driver, so no printer of the model
  // is seen and the step runs; the printer keeps its name.
  AddDriver("Other Maker Jet");
  platform::PrinterHandle h = nullptr;
  const platform::PrinterDefaults admin{nullptr, nullptr, platform::PRINTER_ALL_ACCESS};
  ASSERT_TRUE(platform::OpenPrinter("Quorvex PX-315 FileOutput", &h, &admin));
  platform::PrinterInfo2 info{};
  info.portName = "LPT1:";
  info.driverName = "Other Maker Jet";
  info.printProcessor = "WinPrint";
  info.datatype = "RAW";
  ASSERT_TRUE(platform::SetPrinter(h, 2, &info, 0));
  platform::ClosePrinter(h);
  EXPECT_EQ(Run().result, kInstallOk);
  EXPECT_EQ(PortOf("Quorvex PX-315 FileOutput"), "PXFPort");
}

// A failed check touches nothing: no stale set-up information is removed,
// no printer parked, no monitor deleted.
TEST_F(InstallSequenceTest, FailedSystemCheckTouchesNothing) {
  AddFileOutputMonitor();
  AddDriver("Quorvex PX-208");
  AddPrinter("PX-208 File", "PXFPort", "Quorvex PX-208");
  const std::string stale = "; Set-up PX315.inf from before\r\n";
  ASSERT_TRUE(platform::WriteWholeFile("C:\\Windows\\INF\\oem4.inf", std::vector<std::uint8_t>(stale.begin(), stale.end())));
  const auto before = SpoolerPicture();
  struct Case {
    const char* name;
    platform::SystemVersion version;
    bool folderUnreadable;
    int result;
  };
  const Case cases[] = {
      {"Windows 5.1", {5, 1}, false, kSystemMinorUnknown},
      {"Windows 4.0", {4, 0}, false, kSystemTooOld},
      {"installer's folder unreadable", {10, 0}, true, kSourceFolderUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::SetSystemVersion(c.version));
    RecordingHost host;
    const InstallRun run = RunInstallSequence(host, c.folderUnreadable ? std::string() : packageFolder());
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.os, OsKind::CheckFailed);
    EXPECT_EQ(host.noticesShown, 0);
    EXPECT_TRUE(host.apiErrors.empty());
    EXPECT_EQ(SpoolerPicture(), before);
    EXPECT_TRUE(platform::FileExists("C:\\Windows\\INF\\oem4.inf"));
    EXPECT_FALSE(platform::FileExists("C:\\Windows\\System32\\libPXFportmon.so"));
  }
}

// The monitor library missing from a folder that can be read: the check
// passes, the monitor's copy fails (-10), and the spooler is put back.
TEST_F(InstallSequenceTest, AMissingMonitorLibraryFailsItsCopy) {
  AddFileOutputMonitor();
  AddDriver("Quorvex PX-208");
  AddPrinter("PX-208 File", "PXFPort", "Quorvex PX-208");
  const auto before = SpoolerPicture();
  std::filesystem::remove(packageFolder() + "/libPXFportmon.so");
  const InstallRun run = Run();
  EXPECT_EQ(run.result, kInstallPortFailed);
  EXPECT_EQ(run.os, OsKind::Windows6);
  ASSERT_EQ(host_.apiErrors.size(), 1u);
  EXPECT_EQ(host_.apiErrors.front().first, "InstallPort:CopyFile1");
  EXPECT_EQ(SpoolerPicture(), before);
  EXPECT_FALSE(platform::FileExists("C:\\Windows\\System32\\libPXFportmon.so"));
}

// Windows 6 and later: in the process first; rundll32 is never started when
// that installed the driver.
TEST_F(InstallSequenceTest, Windows6InstallsInTheProcessFirst) {
  UseRecordingRundll();
  ASSERT_EQ(Run().result, kInstallOk);
  EXPECT_FALSE(platform::FileExists("C:\\rundll32-args.txt"));
}

// Windows 5.2: rundll32 first, by full path, with the library and the set-up
// information by full path; then in the process, which installs.
TEST_F(InstallSequenceTest, Windows52StartsRundllFirstWithFullPaths) {
  UseRecordingRundll();
  ASSERT_TRUE(platform::SetSystemVersion({5, 2}));
  const InstallRun run = Run();
  EXPECT_EQ(run.result, kInstallOk);
  EXPECT_EQ(run.os, OsKind::Windows52);
  EXPECT_EQ(host_.noticesShown, 0);
  const auto args = platform::ReadWholeFile("C:\\rundll32-args.txt");
  ASSERT_TRUE(args.has_value());
  EXPECT_EQ(std::string(args->begin(), args->end()),
            "C:\\Windows\\System32\\printui.dll,PrintUIEntry\n/ia\n/m\nQuorvex PX-315\n/f\n" + packageFolder() +
                "\\PX-315.inf\n/h\nx64\n");
  EXPECT_TRUE(DriverInstalled("Quorvex PX-315"));
}

// Windows 5.0 asks for an Intel driver, which the package does not hold:
// no driver, and the monitor this run added is taken away again.
TEST_F(InstallSequenceTest, Windows50FindsNoDriverAndLeavesTheSpoolerAsItWas) {
  UseRecordingRundll();
  ASSERT_TRUE(platform::SetSystemVersion({5, 0}));
  const auto before = SpoolerPicture();
  EXPECT_EQ(Run().result, kDriverNotInstalled);
  const auto args = platform::ReadWholeFile("C:\\rundll32-args.txt");
  ASSERT_TRUE(args.has_value());
  EXPECT_NE(std::string(args->begin(), args->end()).find("/h\nIntel\n/v\nWindows 2000\n"), std::string::npos);
  EXPECT_EQ(SpoolerPicture(), before);
}

// Neither way can run: the in-process way's library is missing, then
// rundll32 finds none either (-4), or is missing itself (-5).
TEST_F(InstallSequenceTest, MissingSetUpEntryFailsWithTheLastWaysCode) {
  ASSERT_TRUE(platform::DeleteFile("C:\\Windows\\System32\\libprintui.so"));
  const auto before = SpoolerPicture();
  EXPECT_EQ(Run().result, kDriverNotInstalled);
  EXPECT_EQ(SpoolerPicture(), before);
  ASSERT_TRUE(platform::DeleteFile("C:\\Windows\\System32\\rundll32"));
  EXPECT_EQ(Run().result, kRundllNotStarted);
  EXPECT_EQ(SpoolerPicture(), before);
}

// A machine installed before, with a printer of the family on the file
// port: a failure injected at each step leaves the spooler as it was.
TEST_F(InstallSequenceTest, AFailureAtEachStepLeavesTheSpoolerAsItWas) {
  ASSERT_EQ(Run().result, kInstallOk);
  AddDriver("Quorvex PX-208");
  AddPrinter("PX-208 File", "PXFPort", "Quorvex PX-208");
  struct Case {
    const char* step;
    platform::Fault fault;
    const char* subject;
    unsigned times;
    unsigned after;
    int result;
    const char* shown;  // the first error box's context
  };
  const Case cases[] = {
      {"printers cannot be listed", platform::Fault::SpoolerCall, "EnumPrinters", 0, 0, kInstallPortFailed,
       "FindPXFPrinter:EnumPrinters1"},
      {"printer cannot be parked", platform::Fault::SpoolerCall, "SetPrinter PX-208", 1, 0, kInstallPortFailed,
       "FindResetPrinter:SetPrinter"},
      {"monitor cannot be deleted", platform::Fault::SpoolerCall, "DeleteMonitor PXFPort", 0, 0, kInstallPortFailed,
       "InstallPort:DeleteMonitor"},
      {"monitor library cannot be copied", platform::Fault::FileWrite, "libPXFportmon", 0, 0, kInstallPortFailed,
       "InstallPort:CopyFile1"},
      {"interface library cannot be copied", platform::Fault::FileWrite, "libPXFportui", 0, 0, kInstallPortFailed,
       "InstallPort:CopyFile2"},
      {"monitor cannot be added", platform::Fault::SpoolerCall, "AddMonitor PXFPort", 1, 0, kInstallPortFailed,
       "InstallPort:AddMonitor"},
      {"drivers cannot be listed", platform::Fault::SpoolerCall, "EnumPrinterDrivers", 0, 0, kDriverNotInstalled,
       "FindPXDriver:EnumPrinterDrivers1"},
      {"printer cannot be moved back", platform::Fault::SpoolerCall, "SetPrinter PX-208", 1, 1, kSetPrinterPortFailed,
       "SetPrinterPort:SetPrinter"},
      {"file-output printer cannot be added", platform::Fault::SpoolerCall, "AddPrinter Quorvex PX-315 FileOutput", 0,
       0, kAddPrinterFailed, "AddNewPXFPrinter2:AddPrinter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // The file-output printer goes, so that the last step runs.
    platform::PrinterHandle h = nullptr;
    const platform::PrinterDefaults all{nullptr, nullptr, platform::PRINTER_ALL_ACCESS};
    if (platform::OpenPrinter("Quorvex PX-315 FileOutput", &h, &all)) {
      platform::DeletePrinter(h);
      platform::ClosePrinter(h);
    }
    const auto start = SpoolerPicture();
    platform::InjectFault(c.fault, c.subject, c.times, c.after);
    RecordingHost host;
    const InstallRun run = RunInstallSequence(host, packageFolder());
    platform::ClearFaults();
    EXPECT_EQ(run.result, c.result);
    ASSERT_FALSE(host.apiErrors.empty());
    EXPECT_EQ(host.apiErrors.front().first, c.shown);
    EXPECT_EQ(SpoolerPicture(), start);
    EXPECT_EQ(PortOf("PX-208 File"), "PXFPort");
  }
}

}  // namespace
}  // namespace install
