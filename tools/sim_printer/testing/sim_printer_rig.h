// Test support: printers of the model on device ports of a test's system
// root, each with a px-sim-printer running behind it as a process of its
// own. Every wait is bounded.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/testing/run_command.h"

namespace sim::testing {

inline constexpr const char* kModelDriver = "Quorvex PX-315";

class SimPrinterRig {
 public:
  explicit SimPrinterRig(std::filesystem::path root) : root_(std::move(root)) {}
  ~SimPrinterRig();  // stops every printer it started
  SimPrinterRig(const SimPrinterRig&) = delete;
  SimPrinterRig& operator=(const SimPrinterRig&) = delete;

  // The driver (once), a device port and a printer on it; false on failure.
  bool AddPrinter(const std::string& printer, const std::string& port, const std::string& driver = kModelDriver);
  // Starts the simulated printer behind `port` and waits until it serves its
  // ready value through `printer`; `extra` goes to "run" ("--fault", ...).
  bool Start(const std::string& printer, const std::string& port, const std::vector<std::string>& extra = {});
  // Stops it (SIGTERM): the printer reads as switched off.
  bool Stop(const std::string& port);
  // px-sim-printer fault --port PORT SWITCH...
  bool SetFaults(const std::string& port, const std::vector<std::string>& switches);
  // Its JSON status; null when it cannot be read.
  nlohmann::json Status(const std::string& port);
  // The status once it has taken `jobs` jobs, or after `timeoutMs`.
  nlohmann::json WaitForJobs(const std::string& port, std::uint64_t jobs, int timeoutMs = 10000);

  // The px-sim-printer command line with this root.
  std::vector<std::string> SimCommand(std::vector<std::string> args) const;

 private:
  std::filesystem::path root_;
  bool driverAdded_ = false;
  std::map<std::string, std::unique_ptr<platform::testing::BackgroundProcess>> running_;
};

}  // namespace sim::testing
