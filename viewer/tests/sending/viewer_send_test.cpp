// The viewer's Send button: a job goes to the simulated printer, running as
// its own process behind the spooler, which checks it and logs the same dot
// totals the viewer read; failures are told to the user.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/base/faults.h"
#include "platform/base/last_error.h"
#include "platform/spooler/printer_data.h"
#include "platform/process/process_arguments.h"
#include "platform/spooler/spooler.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "platform/testing/run_command.h"
#include "viewer/viewer_controls.h"
#include "viewer/viewer_dialog.h"
#include "viewer_ui_fixture.h"

namespace viewer::testing {
namespace {

namespace ui = platform::ui;
using platform::testing::BackgroundProcess;
using platform::testing::RunCommand;
using platform::testing::Tool;

// Runs CViewerDlg against the platform's spooler, on a printer queue that SetUp builds anew for
// each test. A test first puts a printer state behind the value KqLemCheck, either through the
// printer process or by storing it, and names a job file as the program's argument. It then queues
// the user's steps on the script and calls DoModal, which plays them and returns once the dialog
// closes. Message boxes and the printer's job log are examined after that.
constexpr const char* kPrinter = "Quorvex PX-315";
constexpr const char* kPort = "USB001";

std::u16string SendText() { return ui::GetDlgItemText(ui::input::FrontWindow(), kIdSend); }

class ViewerSendTest : public ViewerUiTest {
 protected:
  void SetUp() override {
    const platform::DriverInfo2 driver{3, kPrinter, platform::kSpoolEnvironment, "", "", ""};
    // The driver and the port go in first because the printer entry below names both. A failed
    // ASSERT in SetUp makes googletest skip the test body.
    ASSERT_TRUE(platform::AddPrinterDriver({}, 2, &driver));
    ASSERT_TRUE(platform::AddLocalPort({}, {kPort, "Local Port", platform::PortKind::Device, {}}));
    platform::PrinterInfo2 info{};
    info.printerName = kPrinter;
    info.portName = kPort;
    info.driverName = kPrinter;
    info.printProcessor = "WinPrint";
    platform::PrinterHandle h = platform::AddPrinter({}, 2, &info);
    ASSERT_NE(h, nullptr);
    // The queue stays after its handle is closed; the tests reach it again by name.
    platform::ClosePrinter(h);
  }

  // Puts the tool's path and the test's own root in front of the subcommand, so that run and
  // status, though separate processes, work on the same root as the test.
  std::vector<std::string> Sim(std::vector<std::string> args) {
    args.insert(args.begin(), {Tool("px-sim-printer"), "--root", root().string()});
    return args;
  }
  // Starts the printer and waits (bounded) until it says it is ready.
  std::unique_ptr<BackgroundProcess> StartPrinter() {
    auto sim = std::make_unique<BackgroundProcess>(Sim({"run", "--port", kPort}));
    platform::PrinterHandle h = nullptr;
    EXPECT_TRUE(platform::OpenPrinter(kPrinter, &h, nullptr));
    bool ready = false;
    // At most 1000 tries with 10 ms between them, about ten seconds. A successful read is enough
    // here, whatever the value holds.
    for (int i = 0; i < 1000 && !ready; ++i) {
      std::uint8_t value[4] = {};
      std::uint32_t needed = 0;
      ready = platform::GetPrinterData(h, "KqLemCheck", nullptr, value, &needed) == platform::ERROR_SUCCESS;
      if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    platform::ClosePrinter(h);
    EXPECT_TRUE(ready) << "the printer serves its ready value";
    return sim;
  }
  // The printer's status once it has taken `n` jobs.
  nlohmann::json WaitForJobs(std::uint64_t n) {
    nlohmann::json status;
    // Each round asks a fresh status process; 500 rounds with 20 ms between them give at least ten
    // seconds before the failure below.
    for (int i = 0; i < 500; ++i) {
      const auto r = RunCommand(Sim({"status", "--port", kPort}));
      EXPECT_EQ(r.exitCode, 0) << r.err;
      status = nlohmann::json::parse(r.out);
      if (status.at("jobs_taken").get<std::uint64_t>() >= n) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the printer did not take " << n << " jobs";
    return status;
  }

  // Built with the fixture, before the test body sets the process arguments, so the command line
  // has to be read no earlier than DoModal.
  CViewerDlg dialog;
};

TEST_F(ViewerSendTest, TheSimulatedPrinterLogsTheJobWithTheSameDotTotals) {
  const std::string path = WriteJob({.colorDots = 1'234'567, .whiteDots = 7'654'321}, "tee.vlp");
  platform::SetProcessArguments({"PXQuick.exe", path});
  auto printer = StartPrinter();
  std::vector<std::u16string> sendTexts;
  script()
      .Click(kIdSend)
      .Then([&] { sendTexts.push_back(SendText()); })
      .Click(ui::IDCANCEL);
  dialog.DoModal();
  EXPECT_TRUE(script().messageBoxes().empty());
  EXPECT_EQ(sendTexts, std::vector<std::u16string>{u"Send to PX Printer"});

  const auto job = WaitForJobs(1).at("jobs").at(0);
  EXPECT_EQ(job.at("kind"), "print");
  EXPECT_EQ(job.at("document"), "tee");
  EXPECT_EQ(job.at("datatype"), "RAW");
  EXPECT_EQ(job.at("result"), 0);
  EXPECT_EQ(job.at("check").at("color_dot_total"), "1234567");
  EXPECT_EQ(job.at("check").at("white_dot_total"), "7654321");
  // MakeJob with the same settings gives the job's expected length, so a job cut short or padded
  // on its way through the spooler would fail here.
  EXPECT_EQ(job.at("size"), MakeJob({.colorDots = 1'234'567, .whiteDots = 7'654'321}).size());
}

TEST_F(ViewerSendTest, ANotReadyPrinterIsNotFoundAndTheUserIsTold) {
  const std::string path = WriteJob({}, "tee.vlp");
  platform::SetProcessArguments({"PXQuick.exe", path});
  // StartPrinter takes no fault option, so the process is started and awaited by hand.
  auto printer = std::make_unique<BackgroundProcess>(Sim({"run", "--port", kPort, "--fault", "not-ready"}));
  // Bounded wait until the printer serves its (not ready) value.
  platform::PrinterHandle h = nullptr;
  ASSERT_TRUE(platform::OpenPrinter(kPrinter, &h, nullptr));
  std::uint8_t value[4] = {};
  std::uint32_t needed = 0;
  for (int i = 0; i < 1000 && platform::GetPrinterData(h, "KqLemCheck", nullptr, value, &needed) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  platform::ClosePrinter(h);
  // The buffer started as zeros, so a 1 here came from the printer; 0 is the ready state, as the
  // next test stores it.
  ASSERT_EQ(value[0], 1);
  script().Click(kIdSend).Answer(ui::IDOK).Click(ui::IDCANCEL);
  dialog.DoModal();
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  EXPECT_EQ(script().messageBoxes()[0].text,
            u"PX Printer not found. \nCheck USB connection, power and PX Printer Driver installed.");
  EXPECT_EQ(script().messageBoxes()[0].caption, u"PX File Viewer");
}

TEST_F(ViewerSendTest, AFailedWriteIsToldWithItsStepAndTheButtonComesBack) {
  const std::string path = WriteJob({}, "tee.vlp");
  platform::SetProcessArguments({"PXQuick.exe", path});
  platform::PrinterHandle h = nullptr;
  // Storing printer data needs administer access to the printer, which a default open need not
  // grant.
  const platform::PrinterDefaults all{nullptr, nullptr, platform::PRINTER_ALL_ACCESS};
  ASSERT_TRUE(platform::OpenPrinter(kPrinter, &h, &all));
  // No printer process runs in this test: the stored zeros make the viewer find the printer ready,
  // so Send gets as far as the write that the fault breaks.
  const std::uint8_t ready[4] = {0, 0, 0, 0};
  ASSERT_EQ(platform::SetPrinterData(h, "KqLemCheck", platform::REG_DWORD, ready), platform::ERROR_SUCCESS);
  platform::ClosePrinter(h);
  platform::InjectFault(platform::Fault::SpoolWrite, kPrinter);
  script()
      .Click(kIdSend)
      .Answer(ui::IDOK)
      .Then([] { EXPECT_EQ(SendText(), u"Send to PX Printer"); })
      .Click(ui::IDCANCEL);
  dialog.DoModal();
  ASSERT_EQ(script().messageBoxes().size(), 1u);
  EXPECT_EQ(script().messageBoxes()[0].text,
            u"Communication Error.\nCheck Connection and try again.\n\nIf another Communication Error occurs, PX "
            u"Printer needs restart.\nTurn PX Printer OFF and ON and try again. (-6)");
  EXPECT_EQ(script().messageBoxes()[0].type, ui::MB_OK | ui::MB_ICONERROR);
}

}  // namespace
}  // namespace viewer::testing
