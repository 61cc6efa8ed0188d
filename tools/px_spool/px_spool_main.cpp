// px-spool: the spooler of a system root for people and tests: lists its
// printers, ports, monitors, drivers and jobs, sets them up, submits a file
// as a RAW job, reads and sets printer data.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "option_parser.h"
#include "platform/files/file_handle.h"
#include "platform/base/last_error.h"
#include "platform/spooler/printer_data.h"
#include "platform/spooler/spool_jobs.h"
#include "platform/spooler/spooler.h"
#include "platform/files/system_root.h"
#include "platform/files/windows_path.h"
#include "spool_listing.h"

namespace {

// Drives the platform's spooler calls from one command line. main splits off the root option,
// ReadCommand turns the remaining words into a Command and checks it fully, cli::UseRoot settles
// the system root, and Run carries the command out. Run therefore leans on ReadCommand's checks
// for operand counts, required options and the set-data value, and must not be called with an
// unchecked Command. Failures of spooler calls are reported by Refused, which reads the thread's
// last error, so the order of reporting and closing handles matters throughout.
constexpr const char* kTool = "px-spool";
constexpr const char* kUsage =
    "usage: px-spool [--root DIR] COMMAND [ARGUMENTS]\n"
    "Commands:\n"
    "  printers | ports | monitors | drivers   list them\n"
    "  jobs [PRINTER]                          list the jobs of one printer or of all\n"
    "  add-driver NAME                         install a printer driver\n"
    "  add-monitor NAME [--library DLL]        install a port monitor (it brings a file-output\n"
    "                                          port of its own name, writing C:\\Spool\\NAME.prn)\n"
    "  add-port NAME (--device | --file PATH) [--monitor MONITOR]\n"
    "                                          set up a port (monitor default \"Local Port\"); a\n"
    "                                          device port hands jobs to px-sim-printer, a file\n"
    "                                          port writes each job to PATH (a C:\\ path in the\n"
    "                                          system root: C:\\Out\\a.prn is ROOT/c/Out/a.prn)\n"
    "  add-printer NAME --port PORT --driver DRIVER [--user-access all|use]\n"
    "                                          add a printer (user-access use: the logged-on\n"
    "                                          user may print but not administer it)\n"
    "  submit PRINTER FILE [--document NAME]   send FILE as one RAW job (document name: the\n"
    "                                          file's name without folder and extension)\n"
    "  get-data PRINTER VALUE                  print a printer-data value (a value the device\n"
    "                                          hands out once is taken by this read)\n"
    "  set-data PRINTER VALUE (--dword N | --text TEXT | --hex BYTES)\n"
    "                                          set a printer-data value\n"
    "The root defaults to $PX315_SYSTEM_ROOT (else ~/.local/share/px315/root).\n"
    "Exit status: 0 done, 1 the spooler refused (the reason is printed), 2 usage error.\n";

// Filled by ReadCommand and only read afterwards. Ask whether a flag was given with count(), since
// its stored value is empty either way.
struct Command {
  std::string name;
  std::vector<std::string> operands;
  std::map<std::string, std::string> options;  // "--x" -> value ("" for flags)
};

// Options each command takes; true when the option takes a value.
const std::map<std::string, std::pair<int, std::map<std::string, bool>>> kCommands = {
    {"printers", {0, {}}},
    {"ports", {0, {}}},
    {"monitors", {0, {}}},
    {"drivers", {0, {}}},
    {"jobs", {-1, {}}},
    {"add-driver", {1, {}}},
    {"add-monitor", {1, {{"--library", true}}}},
    {"add-port", {1, {{"--device", false}, {"--file", true}, {"--monitor", true}}}},
    {"add-printer", {1, {{"--port", true}, {"--driver", true}, {"--user-access", true}}}},
    {"submit", {2, {{"--document", true}}}},
    {"get-data", {2, {}}},
    {"set-data", {2, {{"--dword", true}, {"--text", true}, {"--hex", true}}}},
};

// Takes the last error before doing anything else, because later calls may replace it. Callers
// either report before they close a handle, or put the code back with SetLastError first. Returns
// 1, so it can stand in a return statement.
int Refused(const std::string& what) {
  const std::uint32_t error = platform::GetLastError();
  std::fprintf(stderr, "px-spool: %s: %s (error %u)\n", what.c_str(), platform::SpoolErrorText(error).c_str(), error);
  return 1;
}

// Blanks and commas are dropped wherever they stand, so "01 02 ff" and "0102ff" give the same
// three bytes. Empty text gives an empty list, which is a valid value and not a failure.
std::optional<std::vector<std::uint8_t>> ParseHex(const std::string& text) {
  std::vector<std::uint8_t> out;
  std::string digits;
  for (const char c : text)
    if (c != ' ' && c != ',') digits += c;
  if (digits.size() % 2) return std::nullopt;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    char* end = nullptr;
    const std::string pair = digits.substr(i, 2);
    const long v = std::strtol(pair.c_str(), &end, 16);
    // A character that is no hex digit, as in "0g", leaves *end non-zero. A sign needs its own
    // test, because strtol would read "+5" as 5.
    if (*end || pair.find_first_of("+-x ") != std::string::npos) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

// The value a set-data command sets; nothing when its option is bad.
struct DataToSet {
  // One of the platform's REG_ type numbers, passed on to SetPrinterData.
  std::uint32_t type = 0;
  std::vector<std::uint8_t> bytes;
};
// Runs twice for a set-data command: in ReadCommand to refuse a bad value early, and in Run to get
// the bytes. It depends on the command alone, so the second run succeeds whenever the first did.
// `problem` is written only on failure.
std::optional<DataToSet> ValueOf(const Command& c, std::string& problem) {
  if (c.options.size() != 1) {
    problem = "set-data needs exactly one of --dword, --text, --hex";
    return std::nullopt;
  }
  // The size check above makes this the only entry. `text` refers into the command's own map and
  // is not a copy.
  const auto& [option, text] = *c.options.begin();
  DataToSet v;
  if (option == "--dword") {
    char* end = nullptr;
    // Cleared because strtoull sets errno on overflow but leaves an older value standing on
    // success.
    errno = 0;
    const unsigned long long n = std::strtoull(text.c_str(), &end, 0);
    // Empty text would otherwise pass as 0. A leading minus is refused because strtoull wraps
    // negative numbers: "-18446744073709551615" would arrive as 1.
    if (text.empty() || *end || errno || n > 0xFFFFFFFFull || text[0] == '-') {
      problem = "--dword takes a number from 0 to 4294967295 (decimal or 0x hex), not \"" + text + "\"";
      return std::nullopt;
    }
    v.type = platform::REG_DWORD;
    // Lowest byte first: 1031 is stored as 07 04 00 00, the order GetData puts together again.
    for (int i = 0; i < 4; ++i) v.bytes.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  } else if (option == "--text") {
    v.type = platform::REG_SZ;
    // The argument's bytes go in unconverted, followed by a terminator: "ab" becomes 61 62 00, and
    // an empty text becomes a single zero byte.
    v.bytes.assign(text.begin(), text.end());
    v.bytes.push_back(0);
  } else {
    auto bytes = ParseHex(text);
    if (!bytes) {
      problem = "--hex takes pairs of hexadecimal digits (\"01 02 ff\"), not \"" + text + "\"";
      return std::nullopt;
    }
    v.type = platform::REG_BINARY;
    v.bytes = std::move(*bytes);
  }
  // Checked after the terminator is added, so the longest text is one byte shorter than the limit:
  // 1048575 bytes for 1 MiB.
  if (v.bytes.size() > platform::kMaxPrinterDataBytes) {
    problem = option + " gives " + std::to_string(v.bytes.size()) + " bytes; a printer-data value holds at most " +
              std::to_string(platform::kMaxPrinterDataBytes) + " (1 MiB)";
    return std::nullopt;
  }
  return v;
}

// A name the command gives that the spooler cannot keep, said with its
// limit; nothing when every name fits.
std::optional<std::string> NameTooLong(const Command& c) {
  std::vector<std::pair<std::string, std::string>> names;  // what, the name
  const char* operandNames[] = {"the first argument", "the second argument"};
  // The second operand of submit is a path on the host, not a name the spooler has to keep, so its
  // length is not limited here.
  for (std::size_t i = 0; i < c.operands.size() && i < 2; ++i)
    if (!(c.name == "submit" && i == 1)) names.emplace_back(operandNames[i], c.operands[i]);
  for (const char* option : {"--library", "--monitor", "--port", "--driver"})
    if (const auto it = c.options.find(option); it != c.options.end()) names.emplace_back(option, it->second);
  // Lengths are bytes, not characters, so a name with accented UTF-8 letters reaches the limit
  // sooner. The first name that is too long is the one reported, operands before options.
  for (const auto& [what, name] : names)
    if (name.size() > platform::kMaxSpoolNameBytes)
      return what + " is " + std::to_string(name.size()) + " bytes long; the spooler keeps names of at most " +
             std::to_string(platform::kMaxSpoolNameBytes) + " bytes";
  return std::nullopt;
}

// The file name without folder and extension, as the viewer names its jobs.
std::string DocumentName(const std::string& path) {
  // Without a separator find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is
  // the name.
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  const std::size_t dot = name.rfind('.');
  // Only the last extension goes: "a.tar.gz" becomes "a.tar". A dot in first place starts the name
  // and not an extension, so ".profile" stays whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// Checks the file before it opens the printer, so an unreadable or empty file never starts a job.
// After OpenPrinter succeeds, each way out closes the handle, and a job whose data did not all go
// through is aborted first.
int Submit(const std::string& printer, const std::string& path, const std::string& document) {
  std::error_code ec;
  // The overload with an error code does not throw: a missing path simply counts as not regular,
  // as a folder does.
  const bool regular = std::filesystem::is_regular_file(path, ec);
  platform::FileHandle file(regular ? path : std::string(), platform::FileHandle::Mode::ReadExisting);
  // Folds the ways the file can be unusable into one negative number for the single test below.
  const std::int64_t size = regular && file.is_open() ? file.Size() : -1;
  if (size < 0) {
    std::fprintf(stderr, "px-spool: cannot read \"%s\" (missing, a folder, or not readable)\n", path.c_str());
    return 1;
  }
  if (size == 0) {
    std::fprintf(stderr, "px-spool: \"%s\" is empty: nothing to print\n", path.c_str());
    return 1;
  }
  platform::PrinterHandle h = nullptr;
  if (!platform::OpenPrinter(printer, &h, nullptr)) return Refused("cannot open printer \"" + printer + "\"");
  const platform::DocInfo1 info{document.c_str(), nullptr, "RAW"};
  // Job number 0 means that no document was started, so there is nothing to abort, only the handle
  // to close.
  const std::uint32_t job = platform::StartDocPrinter(h, 1, &info);
  if (job == 0) {
    // Reported before the handle is closed, since closing may replace the last error that Refused
    // prints.
    const int rc = Refused("cannot start a document on \"" + printer + "\"");
    platform::ClosePrinter(h);
    return rc;
  }
  platform::StartPagePrinter(h);
  // Sends at most 1 MiB (1048576 bytes) per call, so the file is never held whole and the length
  // fits WritePrinter's 32-bit count.
  std::vector<std::uint8_t> buffer(1 << 20);
  std::uint64_t sent = 0;
  for (;;) {
    const std::size_t n = file.Read(buffer);
    // Zero bytes can mean the end of the file or a read that failed; the comparison with `size`
    // after the loop tells them apart.
    if (n == 0) break;
    std::uint32_t written = 0;
    if (!platform::WritePrinter(h, buffer.data(), static_cast<std::uint32_t>(n), &written)) {
      // `sent` covers the finished chunks and `written` what the failed call still took, so the
      // message gives the full count.
      const int rc = Refused("job " + std::to_string(job) + " stopped after " + std::to_string(sent + written) +
                             " bytes; it is dropped");
      // Aborting must come before closing: the printer should not receive the part already written
      // as if it were a whole job.
      platform::AbortPrinter(h);
      platform::ClosePrinter(h);
      return rc;
    }
    sent += n;
  }
  // A short read must not print as a complete document: if a file of 3000000 bytes stops after two
  // chunks, 2097152 bytes were sent and the job is dropped. A file that grew while it was read
  // also differs and is dropped.
  if (sent != static_cast<std::uint64_t>(size)) {
    std::fprintf(stderr, "px-spool: reading \"%s\" failed after %llu bytes; job %u is dropped\n", path.c_str(),
                 static_cast<unsigned long long>(sent), job);
    platform::AbortPrinter(h);
    platform::ClosePrinter(h);
    return 1;
  }
  platform::EndPagePrinter(h);
  // Unlike the failures above, this one does not abort: the data is complete, and the job stays in
  // the queue.
  if (!platform::EndDocPrinter(h)) {
    const int rc = Refused("job " + std::to_string(job) + " is held in the queue: its port did not take it");
    platform::ClosePrinter(h);
    return rc;
  }
  platform::ClosePrinter(h);
  std::printf("job %u: %llu bytes to \"%s\"\n", job, static_cast<unsigned long long>(sent), printer.c_str());
  return 0;
}

int GetData(const std::string& printer, const std::string& name) {
  platform::PrinterHandle h = nullptr;
  if (!platform::OpenPrinter(printer, &h, nullptr)) return Refused("cannot open printer \"" + printer + "\"");
  std::vector<std::uint8_t> data(4096);
  std::uint32_t type = 0, needed = 0, error = 0;
  // GetPrinterData returns its status directly. While the buffer is too small it is enlarged to
  // the size asked for and the call repeated, in a loop because the size may have changed in
  // between.
  while ((error = platform::GetPrinterData(h, name, &type, data, &needed)) == platform::ERROR_MORE_DATA)
    data.resize(needed);
  platform::ClosePrinter(h);
  if (error != platform::ERROR_SUCCESS) {
    // The handle is already closed, so the saved status is put back as the last error for Refused
    // to print.
    platform::SetLastError(error);
    return Refused("cannot read \"" + name + "\" of \"" + printer + "\"");
  }
  // Cuts the buffer to the value's real length; otherwise the hex line would also print the unused
  // rest of the 4096 bytes.
  data.resize(needed);
  std::printf("type: %u\nsize: %u\n", type, needed);
  // The number is printed only when there are exactly four bytes to build it from; the hex line
  // follows in either case.
  if (type == platform::REG_DWORD && needed == 4)
    std::printf("dword: %u\n", data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24));
  std::printf("hex:");
  for (const std::uint8_t b : data) std::printf(" %02x", b);
  std::printf("\n");
  return 0;
}

// Returns the exit code. A name that matches none of the tests falls through to set-data at the
// end, so a new command needs its branch before that point.
int Run(const Command& c) {
  const auto arg = [&](std::size_t i) -> const std::string& { return c.operands.at(i); };
  // Returns a copy, so a caller that needs a pointer to the text must first keep the string in a
  // variable.
  const auto option = [&](const char* key, const char* fallback) {
    const auto it = c.options.find(key);
    return it == c.options.end() ? std::string(fallback) : it->second;
  };
  if (c.name == "printers") return px_spool::ListPrinters() ? 0 : Refused("cannot list the printers");
  if (c.name == "ports") return px_spool::ListPorts() ? 0 : Refused("cannot list the ports");
  if (c.name == "monitors") return px_spool::ListMonitors() ? 0 : Refused("cannot list the monitors");
  if (c.name == "drivers") return px_spool::ListDrivers() ? 0 : Refused("cannot list the drivers");
  // Without an operand the printer name is empty, which is how the jobs of all printers are asked
  // for.
  if (c.name == "jobs") {
    const std::string printer = c.operands.empty() ? std::string() : arg(0);
    return px_spool::ListJobs(printer) ? 0 : Refused("cannot list the jobs");
  }
  if (c.name == "add-driver") {
    const platform::DriverInfo2 info{3, arg(0).c_str(), platform::kSpoolEnvironment, "", "", ""};
    return platform::AddPrinterDriver({}, 2, &info) ? 0 : Refused("cannot add driver \"" + arg(0) + "\"");
  }
  if (c.name == "add-monitor") {
    // Kept in a variable because MonitorInfo2 holds only a pointer, which must stay valid until
    // AddMonitor returns.
    const std::string library = option("--library", "localspl.dll");
    const platform::MonitorInfo2 info{arg(0).c_str(), platform::kSpoolEnvironment, library.c_str()};
    return platform::AddMonitor({}, 2, &info) ? 0 : Refused("cannot add monitor \"" + arg(0) + "\"");
  }
  if (c.name == "add-port") {
    platform::PortSetup port;
    port.name = arg(0);
    port.monitor = option("--monitor", "Local Port");
    // Testing --file alone is enough: ReadCommand has made sure that exactly one of --file and
    // --device was given.
    port.kind = c.options.count("--file") ? platform::PortKind::FileOutput : platform::PortKind::Device;
    port.outputFile = option("--file", "");
    return platform::AddLocalPort({}, port) ? 0 : Refused("cannot add port \"" + arg(0) + "\"");
  }
  if (c.name == "add-printer") {
    // Both strings must outlive the AddPrinter call, because `info` only points into them.
    const std::string port = option("--port", ""), driver = option("--driver", "");
    // Zeroed first, so the fields not set below are null or 0 and not left to chance.
    platform::PrinterInfo2 info{};
    info.printerName = arg(0).c_str();
    info.portName = port.c_str();
    info.driverName = driver.c_str();
    info.printProcessor = "WinPrint";
    info.datatype = "RAW";
    platform::PrinterHandle h = platform::AddPrinter({}, 2, &info);
    if (!h) return Refused("cannot add printer \"" + arg(0) + "\"");
    // With "all", or without the option, the access the printer was created with is left alone.
    const bool restricted = option("--user-access", "all") == "use";
    const bool ok = !restricted || platform::SetPrinterUserAccess(h, platform::PRINTER_ACCESS_USE | 0x20000);
    // By now the printer exists and it stays: this failure exits with 1 but does not undo the add,
    // as the message says.
    const int rc = ok ? 0 : Refused("printer \"" + arg(0) + "\" added, but its access cannot be set");
    platform::ClosePrinter(h);
    return rc;
  }
  // The fallback name is worked out even when --document is given; the temporary string lives
  // until Submit returns.
  if (c.name == "submit") return Submit(arg(0), arg(1), option("--document", DocumentName(arg(1)).c_str()));
  if (c.name == "get-data") return GetData(arg(0), arg(1));
  // set-data: checked when the command was read.
  std::string problem;
  // Used below without a test, which holds only because ReadCommand has already accepted the same
  // command through ValueOf.
  const auto value = ValueOf(c, problem);
  platform::PrinterHandle h = nullptr;
  // Changing printer data asks for full access, where submit and get-data open the printer with
  // defaults of null.
  const platform::PrinterDefaults admin{nullptr, nullptr, platform::PRINTER_ALL_ACCESS};
  if (!platform::OpenPrinter(arg(0), &h, &admin)) return Refused("cannot open printer \"" + arg(0) + "\" to change it");
  const std::uint32_t error = platform::SetPrinterData(h, arg(1), value->type, value->bytes);
  platform::ClosePrinter(h);
  // SetPrinterData returns its status, and closing the handle may have changed the last error, so
  // the status is stored again before Refused reads it.
  platform::SetLastError(error);
  return error == platform::ERROR_SUCCESS ? 0 : Refused("cannot set \"" + arg(1) + "\" of \"" + arg(0) + "\"");
}

// Reads a command's own words into `c`: nothing, or the exit code.
std::optional<int> ReadCommand(const cli::OptionParser& tool, std::span<const std::string> words, Command& c) {
  // `words` must hold at least the command's name.
  c.name = words[0];
  const auto spec = kCommands.find(c.name);
  if (spec == kCommands.end()) return tool.Error("unknown command \"" + c.name + "\"");
  const auto& [operandCount, options] = spec->second;
  // A second parser that knows only this command's options, so --file given to submit is reported
  // as unknown for submit.
  cli::OptionParser line(kTool, kUsage);
  line.OnUnknownOption([&c](const std::string& o) { return "unknown option \"" + o + "\" for " + c.name; });
  // Holds the first option given twice. The callbacks only note it, and the error is raised once
  // the parser has finished.
  std::string twice;
  for (const auto& [option, takesValue] : options) {
    // The name is copied into the callback, which runs later, inside Parse; `c` and `twice` are
    // held by reference and live longer than the parser.
    const auto seen = [&c, &twice, name = option](const std::string& value) {
      if (c.options.count(name) && twice.empty()) twice = name;
      c.options[name] = value;
      return std::string();
    };
    if (takesValue) line.Value(option, "option \"" + option + "\" needs a value", seen);
    else line.Flag(option, [seen] { seen(""); });
  }
  if (const auto code = line.Parse(words.subspan(1), c.operands)) return code;
  if (!twice.empty()) return line.Error("option \"" + twice + "\" given twice");
  // A negative operand count stands for one optional operand: "jobs" and "jobs A" pass, while
  // "jobs A B" is told that it takes 1 or no argument, not 2.
  const std::size_t wanted = operandCount < 0 ? 1 : static_cast<std::size_t>(operandCount);
  if (operandCount < 0 ? c.operands.size() > wanted : c.operands.size() != wanted)
    return line.Error(c.name + " takes " + std::to_string(wanted) + (operandCount < 0 ? " or no" : "") +
                      " argument" + (wanted == 1 ? "" : "s") + ", not " + std::to_string(c.operands.size()));
  // Options that must come together, or apart.
  if (c.name == "add-port" && c.options.count("--device") == c.options.count("--file"))
    return line.Error("add-port needs one of --device and --file");
  // Checked here so that a path outside the system root's drives is refused before any port is set
  // up.
  if (c.name == "add-port" && c.options.count("--file") && !platform::IsDataPath(c.options.at("--file")))
    return line.Error("--file takes a drive path of the system root (\"C:\\Spool\\out.prn\", at most " +
                      std::to_string(platform::kMaxDataPathChars) + " characters), not \"" + c.options.at("--file") +
                      "\": a host path, a share or a device is no place for the port's jobs");
  if (c.name == "add-printer" && (!c.options.count("--port") || !c.options.count("--driver")))
    return line.Error("add-printer needs --port and --driver");
  if (c.name == "add-printer" && c.options.count("--user-access") && c.options.at("--user-access") != "all" &&
      c.options.at("--user-access") != "use")
    return line.Error("--user-access takes \"all\" or \"use\", not \"" + c.options.at("--user-access") + "\"");
  // A trial run whose result is thrown away: a bad number or bad hex digits become a usage error
  // before the root is settled.
  if (c.name == "set-data") {
    std::string problem;
    if (!ValueOf(c, problem)) return line.Error(problem);
  }
  if (const auto problem = NameTooLong(c)) return line.Error(*problem);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  cli::OptionParser line(kTool, kUsage);
  std::optional<std::string> root;
  cli::RootOption(line, root);
  std::vector<std::string> words;
  // This first pass takes the tool's own options and leaves the command with its arguments in
  // `words`.
  if (const auto code = line.ParseCommand(argc, argv, words)) return *code;
  Command c;
  if (const auto code = ReadCommand(line, words, c)) return *code;
  // Comes after the command is checked, so a usage error ends before the root is settled, and
  // before Run, whose spooler calls work on that root.
  if (const auto code = cli::UseRoot(kTool, root)) return *code;
  return Run(c);
}
