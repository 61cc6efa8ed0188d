// Finding the printer to send to and sending a file to it through the
// spooler: which printers are offered, the choice among several, the job
// that arrives, and every failing step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/base/faults.h"
#include "platform/files/files.h"
#include "platform/base/last_error.h"
#include "platform/spooler/printer_data.h"
#include "platform/spooler/spool_device.h"
#include "platform/spooler/spooler.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "viewer/printer_sender.h"
#include "viewer/select_printer_dialog.h"
#include "viewer_ui_fixture.h"

namespace viewer::testing {
namespace {

namespace ui = platform::ui;

// Printers added by the fixture print to this one port, so ArrivedJobs has a single place to look.
constexpr const char* kPort = "USB001";

// How a printer of the test answers for its readiness.
struct Ready {
  // The default of 0 means ready; any other value, or none, keeps the printer from being offered.
  std::optional<std::uint32_t> value = 0;  // "KqLemCheck"; none: the value is missing
  std::uint32_t type = platform::REG_DWORD;
};

// Sets up printers in the spooler and collects what reaches their port. Tests add printers with
// AddPrinter, let a CPrinterSender find and send, then read the result with ArrivedJobs.
class PrinterSenderTest : public ViewerUiTest {
 protected:
  // The port has to exist before AddPrinter names it. If this assertion fails, GoogleTest skips
  // the test's body.
  void SetUp() override {
    ASSERT_TRUE(platform::AddLocalPort({}, {kPort, "Local Port", platform::PortKind::Device, {}}));
  }

  // The result is not checked, since printers may share a driver; the assertion in AddPrinter
  // reports a printer that could not be added.
  void AddDriver(const std::string& driver) {
    const platform::DriverInfo2 info{3, driver.c_str(), platform::kSpoolEnvironment, "", "", ""};
    platform::AddPrinterDriver({}, 2, &info);  // already there is fine
  }

  void AddPrinter(const std::string& name, const std::string& driver = "Quorvex PX-315", Ready ready = {}) {
    AddDriver(driver);
    // The fields set below borrow the strings' memory, so name and driver must outlive the
    // AddPrinter call.
    platform::PrinterInfo2 info{};
    info.printerName = name.c_str();
    info.portName = kPort;
    info.driverName = driver.c_str();
    info.printProcessor = "WinPrint";
    platform::PrinterHandle h = platform::AddPrinter({}, 2, &info);
    ASSERT_NE(h, nullptr) << name;
    // With no value this step is skipped, and the printer exists without any answer about its
    // readiness.
    if (ready.value) {
      const std::uint32_t v = *ready.value;
      // Stored low byte first: 0x100 becomes 00 01 00 00. A reader that looked at the first byte
      // alone would take that printer for ready.
      const std::uint8_t bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                     std::uint8_t(v >> 24)};
      ASSERT_EQ(platform::SetPrinterData(h, kReadyValue, ready.type, bytes), platform::ERROR_SUCCESS);
    }
    platform::ClosePrinter(h);
  }

  // Opens the printer with full access, which deleting asks for, and closes the handle whether or
  // not the deletion worked. False also covers a printer that could not be opened.
  static bool RemovePrinter(const std::string& name) {
    platform::PrinterHandle h = nullptr;
    const platform::PrinterDefaults all{nullptr, nullptr, platform::PRINTER_ALL_ACCESS};
    if (!platform::OpenPrinter(name, &h, &all)) return false;
    const bool removed = platform::DeletePrinter(h);
    platform::ClosePrinter(h);
    return removed;
  }
  static bool PrinterExists(const std::string& name) {
    platform::PrinterHandle h = nullptr;
    if (!platform::OpenPrinter(name, &h, nullptr)) return false;
    platform::ClosePrinter(h);
    return true;
  }

  // The jobs that reached the port: their documents and bytes, in order.
  struct ArrivedJob {
    platform::DeviceJob job;
    std::string bytes;
  };
  // Takes jobs from the port until none is left. A missing device is recorded with EXPECT, as
  // ASSERT cannot be used in a function that returns a value; the empty list returned then does
  // not pass as "nothing arrived".
  std::vector<ArrivedJob> ArrivedJobs() {
    auto device = platform::SpoolDevice::Attach(kPort);
    EXPECT_TRUE(device.has_value());
    std::vector<ArrivedJob> jobs;
    if (!device) return jobs;
    const auto data = root() / "arrived.bin";
    // Each job is written to the same file, so its bytes must be read before the next one is
    // taken.
    while (auto job = device->TakeNextJob(data)) {
      std::ifstream in(data, std::ios::binary);
      jobs.push_back({*job, std::string(std::istreambuf_iterator<char>(in), {})});
    }
    return jobs;
  }
};

struct OfferCase {
  const char* what;
  const char* name;
  const char* driver;
  Ready ready;
  bool offered;
};

// Which single printer is offered (0 and its name) or leaves none (523).
TEST_F(PrinterSenderTest, WhichPrintersAreOffered) {
  const OfferCase cases[] = {
      {"a ready printer of the model", "PX-315 at the door", "Quorvex PX-315", {}, true},
      {"the other model", "PX-208 upstairs", "Quorvex PX-208", {}, true},
      {"a driver in other letter case", "Lower case driver", "quorvex px-315", {}, true},
      {"\"fileoutput\" in lower case is no file-output printer", "px fileoutput desk", "Quorvex PX-315", {}, true},
      {"a printer that is not ready", "Busy", "Quorvex PX-315", {1}, false},
      {"no ready value at all", "Silent", "Quorvex PX-315", {std::nullopt}, false},
      {"a ready value whose low byte alone is 0", "Odd state", "Quorvex PX-315", {0x100}, false},
      {"the file-output printer", "Quorvex PX-315 FileOutput", "Quorvex PX-315", {}, false},
      {"another maker's driver", "Office laser", "Generic Laser", {}, false},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.what);
    AddPrinter(c.name, c.driver, c.ready);
    CPrinterSender sender;
    const int found = sender.FindTargetPrinter();
    EXPECT_EQ(found, c.offered ? 0 : kStrPrinterNotFound);
    if (c.offered) {
      EXPECT_EQ(sender.printerName(), c.name);
    }
    // Only one printer may exist per case: a ready one left behind would turn the next offered
    // case into a choice between two, with a dialog.
    ASSERT_TRUE(RemovePrinter(c.name));
  }
}

TEST_F(PrinterSenderTest, APrinterTheUserMayOnlyUseIsOffered) {
  AddPrinter("Shared PX-315");
  platform::PrinterHandle admin = nullptr;
  const platform::PrinterDefaults all{nullptr, nullptr, platform::PRINTER_ALL_ACCESS};
  // This handle with full access is needed only to lower the user's rights; the search afterwards
  // has to manage with the right to use the printer.
  ASSERT_TRUE(platform::OpenPrinter("Shared PX-315", &admin, &all));
  ASSERT_TRUE(platform::SetPrinterUserAccess(admin, platform::PRINTER_ACCESS_USE));
  platform::ClosePrinter(admin);
  CPrinterSender sender;
  EXPECT_EQ(sender.FindTargetPrinter(), 0);
  EXPECT_EQ(sender.printerName(), "Shared PX-315");
}

TEST_F(PrinterSenderTest, SeveralReadyPrintersAreListedInTheirOrderForAChoice) {
  AddPrinter("Quorvex PX-315 left");
  AddPrinter("Quorvex PX-315 FileOutput");
  AddPrinter("Quorvex PX-208 right", "Quorvex PX-208");
  // The steps are queued before FindTargetPrinter is called, because the dialog they answer opens
  // during that call. The file-output printer is left out of the list, so index 1 is the PX-208.
  script()
      .Then([] {
        const ui::Hwnd front = ui::input::FrontWindow();
        EXPECT_EQ(ui::GetWindowText(front), u"Select Printer");
        ui::ListBox list(ui::GetDlgItem(front, kSelectPrinterList));
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.ItemText(0), u"Quorvex PX-315 left");
        EXPECT_EQ(list.ItemText(1), u"Quorvex PX-208 right");
        // Nothing is chosen in advance, so confirming at once counts as no choice, as
        // NoChoiceMeansNoPrinter shows.
        EXPECT_EQ(list.Selection(), -1);
      })
      .Select(kSelectPrinterList, 1)
      .Click(ui::IDOK);
  CPrinterSender sender;
  EXPECT_EQ(sender.FindTargetPrinter(), 0);
  EXPECT_EQ(sender.printerName(), "Quorvex PX-208 right");
}

// Confirming without a selection and closing the dialog give the same result, distinct from
// finding no printer at all.
TEST_F(PrinterSenderTest, NoChoiceMeansNoPrinter) {
  AddPrinter("Quorvex PX-315 left");
  AddPrinter("Quorvex PX-315 right");
  script().Click(ui::IDOK);  // nothing selected
  EXPECT_EQ(CPrinterSender().FindTargetPrinter(), kStrPrinterNotSelected);
  script().Close();
  EXPECT_EQ(CPrinterSender().FindTargetPrinter(), kStrPrinterNotSelected);
}

TEST_F(PrinterSenderTest, TenReadyPrintersAreOfferedAndAnEleventhIsTooMany) {
  for (int i = 1; i <= 10; ++i) AddPrinter("PX-315 no. " + std::to_string(i));
  script()
      .Then([] {
        ui::ListBox list(ui::GetDlgItem(ui::input::FrontWindow(), kSelectPrinterList));
        EXPECT_EQ(list.Count(), 10);
      })
      .Select(kSelectPrinterList, 9)
      .Click(ui::IDOK);
  CPrinterSender ten;
  EXPECT_EQ(ten.FindTargetPrinter(), 0);
  // Index 9 is the tenth printer added. In alphabetical order "no. 10" would follow "no. 1" and
  // index 9 would be "no. 9", so this also checks that the list is not sorted.
  EXPECT_EQ(ten.printerName(), "PX-315 no. 10");

  AddPrinter("PX-315 no. 11");
  EXPECT_EQ(CPrinterSender().FindTargetPrinter(), kStrTooManyPrinters);  // and no choice is shown
}

TEST_F(PrinterSenderTest, TheFileArrivesByteForByteAsOneRawDocument) {
  AddPrinter("Quorvex PX-315");
  // Two whole transfers of 1 MiB: the end is met by the third read.
  std::vector<std::uint8_t> bytes(2u << 20);
  // The first term repeats after 256 bytes; the second moves the pattern on by one with each 4096
  // bytes. Byte 0 is 0 and byte 4096 is 1, so a block sent in place of its neighbour shows.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
  platform::CreateFolders("C:\\Jobs");
  ASSERT_TRUE(platform::WriteWholeFile("C:\\Jobs\\big.job.vlp", bytes));
  CPrinterSender sender;
  ASSERT_EQ(sender.FindTargetPrinter(), 0);
  // Starts at a value other than 0 to prove that success writes the detail too.
  int detail = 99;
  EXPECT_EQ(sender.SendFileToPrinter("C:\\Jobs\\big.job.vlp", &detail), 0);
  EXPECT_EQ(detail, 0);
  const auto jobs = ArrivedJobs();
  ASSERT_EQ(jobs.size(), 1u);
  // Only the last extension is removed: "big.job.vlp" becomes "big.job".
  EXPECT_EQ(jobs[0].job.document, "big.job");
  EXPECT_EQ(jobs[0].job.datatype, "RAW");
  EXPECT_EQ(jobs[0].job.printer, "Quorvex PX-315");
  EXPECT_TRUE(jobs[0].bytes == std::string(bytes.begin(), bytes.end()));
}

struct SendFailure {
  const char* what;
  // Runs after the printer was found and before the file is sent, so the failure hits the sending
  // and not the search.
  std::function<void()> arrange;
  const char* path;
  int detail;
  int message;
};

// Each failing step gives its detail and message, and no job reaches the
// printer: a job that did not go out whole is dropped, not printed short.
TEST_F(PrinterSenderTest, EachFailingStepIsReportedAndNothingHalfSentPrints) {
  AddPrinter("Quorvex PX-315");
  platform::CreateFolders("C:\\Jobs");
  ASSERT_TRUE(platform::WriteWholeFile("C:\\Jobs\\job.vlp", MakeJob({})));
  const SendFailure cases[] = {
      {"a file that is missing", [] {}, "C:\\Jobs\\missing.vlp", kSendOpenFile, kStrOpenFileError},
      {"a printer removed after it was found",
       [] { ASSERT_TRUE(RemovePrinter("Quorvex PX-315")); }, "C:\\Jobs\\job.vlp",
       kSendOpenPrinter, kStrCommunicationError},
      {"a write into the job that fails", [] { platform::InjectFault(platform::Fault::SpoolWrite, "PX-315"); },
       "C:\\Jobs\\job.vlp", kSendWrite, kStrCommunicationError},
      {"a read of the file that fails", [] { platform::InjectFault(platform::Fault::FileRead, "job.vlp"); },
       "C:\\Jobs\\job.vlp", kSendReadFile, kStrMemoryError},
  };
  for (const SendFailure& c : cases) {
    SCOPED_TRACE(c.what);
    CPrinterSender sender;
    ASSERT_EQ(sender.FindTargetPrinter(), 0);
    c.arrange();
    int detail = 0;
    EXPECT_EQ(sender.SendFileToPrinter(c.path, &detail), c.message);
    EXPECT_EQ(detail, c.detail);
    // Cleared before the port is read and before the next case, so that no fault carries over into
    // either.
    platform::ClearFaults();
    EXPECT_TRUE(ArrivedJobs().empty());
    // The case that removes the printer would otherwise leave the later cases with nothing to
    // find.
    if (!PrinterExists("Quorvex PX-315")) AddPrinter("Quorvex PX-315");
  }
}

TEST_F(PrinterSenderTest, DocumentNames) {
  EXPECT_EQ(DocumentNameOf("C:\\Jobs\\shirt.vlp"), "shirt");
  // The dot in the folder "v1.2" must not count, and of the two in the file name only the last one
  // starts the extension.
  EXPECT_EQ(DocumentNameOf("C:\\Jobs\\v1.2\\front.back.vlp"), "front.back");
  EXPECT_EQ(DocumentNameOf("C:\\Jobs\\noext"), "noext");
  EXPECT_EQ(DocumentNameOf("plain.vlp"), "plain");
}

}  // namespace
}  // namespace viewer::testing
