// Setting up printers of the model and running simulated printers behind
// them, for tests.
#include "sim_printer_rig.h"

#include <signal.h>

#include <chrono>
#include <thread>

#include "platform/base/last_error.h"
#include "platform/spooler/printer_data.h"
#include "platform/spooler/spooler.h"

namespace sim::testing {

using platform::testing::BackgroundProcess;
using platform::testing::RunCommand;
using platform::testing::Tool;

namespace {

// The printer answers its ready value (whatever it says).
bool ServesReadyValue(const std::string& printer) {
  // Only the return code of the read counts. A printer started with the "not-ready" fault serves 1
  // 0 0 0 and still passes. Each try opens and closes its own handle, so the repeated tries in
  // Start leave none open.
  platform::PrinterHandle h = nullptr;
  if (!platform::OpenPrinter(printer, &h, nullptr)) return false;
  std::uint8_t value[4];
  std::uint32_t needed = 0;
  const bool served = platform::GetPrinterData(h, "KqLemCheck", nullptr, value, &needed) == platform::ERROR_SUCCESS;
  platform::ClosePrinter(h);
  return served;
}

}  // namespace

SimPrinterRig::~SimPrinterRig() {
  // Wait gives an optional exit code, so the test asks whether the process ended, not whether it
  // ended with 0. SIGKILL goes only to a process still running after its 5 seconds; the printers
  // are stopped one after the other, so these waits can add up.
  for (auto& [port, process] : running_) {
    process->Signal(SIGTERM);
    if (!process->Wait(5000)) process->Signal(SIGKILL);
  }
}

std::vector<std::string> SimPrinterRig::SimCommand(std::vector<std::string> args) const {
  // The tool and its root go before the subcommand, which gives for example: px-sim-printer --root
  // ROOT status --port PORT.
  args.insert(args.begin(), {Tool("px-sim-printer"), "--root", root_.string()});
  return args;
}

bool SimPrinterRig::AddPrinter(const std::string& printer, const std::string& port, const std::string& driver) {
  // The flag covers the model's driver alone and is set only after success, so a failed add is
  // tried again on the next call. A different driver is added on each call that names it.
  if (!driverAdded_ || driver != kModelDriver) {
    const platform::DriverInfo2 info{3, driver.c_str(), platform::kSpoolEnvironment, "", "", ""};
    if (!platform::AddPrinterDriver({}, 2, &info)) return false;
    driverAdded_ = driverAdded_ || driver == kModelDriver;
  }
  // The printer entry names both driver and port, so it comes last. A failure here or below leaves
  // the earlier steps in place.
  if (!platform::AddLocalPort({}, {port, "Local Port", platform::PortKind::Device, {}})) return false;
  platform::PrinterInfo2 info{};
  info.printerName = printer.c_str();
  info.portName = port.c_str();
  info.driverName = driver.c_str();
  info.printProcessor = "WinPrint";
  platform::PrinterHandle h = platform::AddPrinter({}, 2, &info);
  if (h == nullptr) return false;
  platform::ClosePrinter(h);
  return true;
}

bool SimPrinterRig::Start(const std::string& printer, const std::string& port, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"run", "--port", port};
  args.insert(args.end(), extra.begin(), extra.end());
  auto process = std::make_unique<BackgroundProcess>(SimCommand(args));
  if (!process->started()) return false;
  // Stored before the wait, so that a printer which never serves its value can still be reached by
  // Stop and the destructor after Start has returned false.
  running_[port] = std::move(process);
  for (int i = 0; i < 1000; ++i) {
    if (ServesReadyValue(printer)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool SimPrinterRig::Stop(const std::string& port) {
  const auto it = running_.find(port);
  if (it == running_.end()) return false;
  it->second->Signal(SIGTERM);
  // Ending with any exit code counts. The entry is erased even when the wait runs out, so a second
  // Stop of the same port returns false.
  const bool ended = it->second->Wait(10000).has_value();
  running_.erase(it);
  return ended;
}

bool SimPrinterRig::SetFaults(const std::string& port, const std::vector<std::string>& switches) {
  std::vector<std::string> args = {"fault", "--port", port};
  args.insert(args.end(), switches.begin(), switches.end());
  return RunCommand(SimCommand(args)).exitCode == 0;
}

nlohmann::json SimPrinterRig::Status(const std::string& port) {
  const auto r = RunCommand(SimCommand({"status", "--port", port}));
  if (r.exitCode != 0) return nullptr;
  // With exceptions off, text that is not JSON gives a discarded value instead of a throw. Like
  // null, it is not an object, which WaitForJobs relies on.
  return nlohmann::json::parse(r.out, nullptr, false);
}

nlohmann::json SimPrinterRig::WaitForJobs(const std::string& port, std::uint64_t jobs, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    nlohmann::json status = Status(port);
    // The order of the tests matters: at() throws on a missing key. The deadline is looked at
    // after a read, so even a timeout of 0 reads the status once, and on timeout the caller gets
    // the last status as it was.
    const bool done = status.is_object() && status.contains("jobs_taken") &&
                      status.at("jobs_taken").get<std::uint64_t>() >= jobs;
    if (done || std::chrono::steady_clock::now() >= deadline) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace sim::testing
