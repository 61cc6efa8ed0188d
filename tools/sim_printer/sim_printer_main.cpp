// px-sim-printer: a simulated PX-315 behind device ports of the spooler:
// runs the printer, shows its status as JSON and switches its faults.
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "option_parser.h"
#include "platform/time/clock.h"
#include "platform/files/files.h"
#include "platform/base/last_error.h"
#include "platform/spooler/spool_device.h"
#include "platform/spooler/spooler.h"
#include "platform/files/system_root.h"
#include "sim_faults.h"
#include "simulated_port.h"
#include "viewer/viewer_strings.h"

namespace {

// Command-line front end that serves ports, prints their status or changes their faults. main
// checks the words and switches, selects the root and then calls Run, Status or Fault. The
// commands share no memory with a running printer: Run's ports write status.json and read the
// faults file in the printer folder, while Status and Fault, in another process, work on those
// files. Run loops until a signal sets gStop.
constexpr const char* kTool = "px-sim-printer";
constexpr const char* kUsage =
    "usage: px-sim-printer [--root DIR] COMMAND [OPTIONS]\n"
    "Commands:\n"
    "  run --port PORT [--port PORT...] [--fault SWITCH...]\n"
    "        serve the device ports (each a printer of its own) until SIGINT or SIGTERM\n"
    "  status [--port PORT]\n"
    "        print the printer's state and job log as JSON (all ports without --port)\n"
    "  fault --port PORT SWITCH...\n"
    "        change fault switches of a running printer\n"
    "Fault switches: not-ready[=on|off], status-error[=N|off], short-reply[=on|off],\n"
    "  bad-length[=on|off], bad-sum[=on|off], no-reply[=on|off], slow-reply=MS|off,\n"
    "  drop-jobs[=N|off], clear (every switch off).\n"
    "A port is set up with: px-spool add-port PORT --device\n"
    "The root defaults to $PX315_SYSTEM_ROOT (else ~/.local/share/px315/root).\n"
    "Exit status: 0 done (run: stopped by a signal), 1 failed (the reason is printed),\n"
    "2 usage error.\n";

// The handler does nothing but set this flag, since little else may be done inside a signal
// handler; Run's loop does the real stopping.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// A file that cannot be opened gives an empty text, so callers have to notice a missing file
// themselves.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Attaches the ports in the order given and serves them all from one thread. If one cannot be
// attached, the ports already served are destroyed on return and nothing is polled.
int Run(const std::vector<std::string>& ports, const sim::Faults& faults) {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::vector<std::unique_ptr<sim::SimulatedPort>> served;
  for (const auto& name : ports) {
    auto device = platform::SpoolDevice::Attach(name);
    if (!device) {
      // Fetched before anything else is called, as a later call could replace the last error.
      const std::uint32_t error = platform::GetLastError();
      std::fprintf(stderr, "px-sim-printer: cannot serve port \"%s\": %s\n", name.c_str(),
                   error == platform::ERROR_BUSY          ? "another printer is attached to it"
                   : error == platform::ERROR_UNKNOWN_PORT ? "no such device port (px-spool add-port PORT --device)"
                                                           : platform::SpoolErrorText(error).c_str());
      return 1;
    }
    // The port takes over the device and keeps its own copy of the faults, so a drop-jobs count
    // runs down separately on each port.
    served.push_back(std::make_unique<sim::SimulatedPort>(std::move(*device), faults, platform::TickMs()));
    std::printf("px-sim-printer: serving port \"%s\"\n", name.c_str());
  }
  // Output to a pipe or file is buffered; without the flush the "serving" lines could stay unseen
  // while the loop runs.
  std::fflush(stdout);
  // A signal is noticed between rounds, so a Poll under way finishes first.
  while (!gStop) {
    for (auto& port : served) port->Poll(platform::TickMs());
    platform::SleepMs(20);
  }
  served.clear();  // the last status, then the ports are let go
  std::printf("px-sim-printer: stopped\n");
  return 0;
}

int Status(const std::vector<std::string>& ports) {
  std::vector<std::string> names = ports;
  if (names.empty()) {
    std::error_code ec;
    const auto folder = platform::SystemRoot() / "spooler" / "ports";
    // The error_code forms do not throw: a missing ports folder ends the loop at once and the
    // command prints an empty array.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const auto status = it->path() / "printer" / "status.json";
      if (std::filesystem::exists(status)) {
        try {
          // The name comes from the status text, not from the folder; a status that cannot be
          // parsed is skipped here, while the second loop fails on one.
          names.push_back(nlohmann::json::parse(ReadText(status)).at("port").get<std::string>());
        } catch (const nlohmann::json::exception&) {
          std::fprintf(stderr, "px-sim-printer: %s cannot be read; left out\n", status.c_str());
        }
      }
    }
  }
  nlohmann::json all = nlohmann::json::array();
  for (const auto& name : names) {
    const auto file = sim::PrinterFolder(name) / "status.json";
    nlohmann::json status;
    try {
      status = nlohmann::json::parse(ReadText(file));
    } catch (const nlohmann::json::exception&) {
      std::fprintf(stderr, "px-sim-printer: no status of port \"%s\" (has a printer ever run on it?)\n", name.c_str());
      return 1;
    }
    // Added here because the file outlives the printer that wrote it and cannot tell whether one
    // is attached now.
    status["running"] = platform::SpoolDeviceAttached(name);
    all.push_back(std::move(status));
  }
  // Exactly one --port prints a bare object. Without --port the output is an array, even when a
  // single printer is found.
  const nlohmann::json& out = ports.size() == 1 ? all[0] : all;
  std::fputs((out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n").c_str(), stdout);
  return 0;
}

// Changes a printer through its control file: reads the switches there, applies the new ones on
// top and replaces the file. A running port picks the text up at its next Poll.
int Fault(const std::string& port, const std::vector<std::string>& switches) {
  const auto file = sim::PrinterFolder(port) / "faults";
  const std::string text = ReadText(file);
  sim::Faults faults;
  std::string problem;
  // The existence test is needed because a missing file reads as empty text, which ParseFaults
  // accepts as no faults.
  if (!std::filesystem::exists(file) || !sim::ParseFaults(text, faults, problem)) {
    std::fprintf(stderr, "px-sim-printer: no printer has run on port \"%s\"\n", port.c_str());
    return 1;
  }
  for (const auto& s : switches) sim::ApplyFaultSwitch(faults, s, problem);  // checked before
  int revision = 0;
  // Skips the 9 characters of "revision="; atoi stops at the line end.
  if (text.starts_with("revision=")) revision = std::atoi(text.c_str() + 9);
  // The raised number makes the text differ even if the switches do not. Giving drop-jobs=1 a
  // second time turns revision 3 into 4, so the port reads the file again and its used-up count
  // starts anew.
  const std::string next = "revision=" + std::to_string(revision + 1) + "\n" + sim::FormatFaults(faults);
  if (!platform::WriteWholeFile(file.string(), std::span(reinterpret_cast<const std::uint8_t*>(next.data()), next.size()))) {
    std::fprintf(stderr, "px-sim-printer: cannot replace %s\n", file.c_str());
    return 1;
  }
  if (!platform::SpoolDeviceAttached(port))
    std::fprintf(stderr, "px-sim-printer: no printer runs on \"%s\" now; \"run\" sets its own switches\n", port.c_str());
  const std::string on = sim::FormatFaults(faults);
  std::fputs(on.empty() ? "no fault\n" : on.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The checker reports the viewer's texts, from its tables beside the program.
  viewer::UseStringTablesBesideProgram();
  cli::OptionParser line(kTool, kUsage);
  std::optional<std::string> root;
  cli::RootOption(line, root);
  std::vector<std::string> words;
  if (const auto code = line.ParseCommand(argc, argv, words)) return *code;
  const std::string command = words[0];
  if (command != "run" && command != "status" && command != "fault")
    return line.Error("unknown command \"" + command + "\"");

  // The command's own options: --port for every command, --fault for run;
  // the switches of fault are its operands.
  cli::OptionParser commandLine(kTool, kUsage);
  commandLine.OnUnknownOption([&command](const std::string& o) { return "unknown option \"" + o + "\" for " + command; });
  std::vector<std::string> ports, switches, operands;
  // Makes the handler that collects an option's values. It keeps a reference to the list, so the
  // lists have to outlive the parser's run.
  const auto into = [](std::vector<std::string>& list, const char* option) {
    return [&list, option](const std::string& v) {
      if (v.empty()) return "option \"" + std::string(option) + "\" needs a value";
      list.push_back(v);
      return std::string();
    };
  };
  commandLine.Value("--port", "option \"--port\" needs a value", into(ports, "--port"));
  if (command == "run") commandLine.Value("--fault", "option \"--fault\" needs a value", into(switches, "--fault"));
  if (const auto code = commandLine.Parse(std::span(words).subspan(1), operands)) return *code;
  if (command != "fault" && !operands.empty())
    return commandLine.Error(command + " takes options only, not \"" + operands[0] + "\"");
  // The --fault values of run and the operands of fault end up in one list and get the same check.
  switches.insert(switches.end(), operands.begin(), operands.end());
  // Switches are tried in order on a blank set, so "clear" undoes those before it. For run the
  // result is the starting state; for fault it only proves that the switches are valid before the
  // file is touched.
  sim::Faults faults;
  std::string problem;
  for (const auto& s : switches)
    if (!sim::ApplyFaultSwitch(faults, s, problem)) return commandLine.Error(problem);
  // Has to come before the commands, which find the port folders under the root.
  if (const auto code = cli::UseRoot(kTool, root)) return *code;
  if (command == "run") {
    if (ports.empty()) return commandLine.Error("run needs --port");
    return Run(ports, faults);
  }
  if (command == "status") return Status(ports);
  if (ports.size() != 1) return commandLine.Error("fault needs one --port");
  if (switches.empty()) return commandLine.Error("fault needs at least one switch");
  return Fault(ports[0], switches);
}
