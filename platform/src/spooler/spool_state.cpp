// The spooler's settings: fresh machine, parse and text form.
#include "spool_state.h"

#include "platform/spooler/printer_data.h"
#include "platform/spooler/spooler.h"
#include "platform/files/windows_path.h"
#include "spool_text.h"

namespace platform::spool {
namespace {

// Parse wants the first line to equal this exactly, and Serialize writes it, so changing it makes
// existing state files unreadable.
constexpr std::string_view kHeader = "PX315-SPOOLER 1";

// Names match in any letter case, and the first match wins. The pointer goes into the vector, so
// adding to or removing from that vector can leave it dangling.
template <typename T>
T* FindByName(std::vector<T>& items, std::string_view name) {
  for (auto& item : items)
    if (EqualsIgnoreCase(item.name, name)) return &item;
  return nullptr;
}

// Reads the fields of one line into a record; false when a required field
// is missing or a number is bad.
class FieldReader {
 public:
  // Keeps a reference to the line, which must outlive the reader.
  explicit FieldReader(const TextLine& line) : line_(line) {}
  // A missing optional field is a success and leaves `out` as it was, so the record's default
  // stands. A text beyond the limit fails even when the field is optional.
  bool Text(const char* key, std::string& out, bool required) {
    const auto it = line_.fields.find(key);
    if (it == line_.fields.end()) return !required;
    if (it->second.size() > kMaxSpoolTextBytes) return false;
    out = it->second;
    return true;
  }
  // Stricter than Text: the field must be there, must not be empty and has the shorter limit for
  // names.
  bool Name(const char* key, std::string& out) {
    return Text(key, out, true) && !out.empty() && out.size() <= kMaxSpoolNameBytes;
  }
  // Numbers are optional throughout: a driver line without "version" keeps the record's 3. A
  // number that is there but does not parse fails.
  bool Number(const char* key, std::uint32_t& out) {
    const auto it = line_.fields.find(key);
    if (it == line_.fields.end()) return true;
    const auto v = ParseU32(it->second);
    if (!v) return false;
    out = *v;
    return true;
  }

 private:
  const TextLine& line_;
};

// Each entry is read into a local record and joins the state only after all its checks, so a bad
// line adds nothing. Fields with unknown names are not looked for and so pass unnoticed, but an
// unknown word fails.
bool ReadLine(SpoolState& s, const TextLine& line) {
  FieldReader f(line);
  // A line without an id leaves nextJob as it is. Zero is refused because a handle uses job id 0
  // for "no document".
  if (line.word == "next-job") return f.Number("id", s.nextJob) && s.nextJob != 0;
  if (line.word == "monitor") {
    MonitorRecord m;
    if (!f.Name("name", m.name) || !f.Text("env", m.environment, true) || !f.Text("library", m.library, true))
      return false;
    // The lookup ignores letter case, so two names that differ only in case count as repeated.
    if (s.FindMonitor(m.name) || s.monitors.size() >= kMaxStateObjects) return false;
    s.monitors.push_back(std::move(m));
    return true;
  }
  if (line.word == "port") {
    PortRecord p;
    std::string kind;
    if (!f.Name("name", p.name) || !f.Name("monitor", p.monitor) || !f.Text("kind", kind, true)) return false;
    // A file port must name its file. For a device port a "file" field is not read at all.
    if (kind == "file") {
      p.fileOutput = true;
      if (!f.Text("file", p.outputFile, true) || p.outputFile.empty()) return false;
    } else if (kind != "device") {
      return false;
    }
    // The monitor is not looked up here: a port may name one that is not installed, and
    // FindLivePort sorts that out when the port is used.
    if (s.FindPort(p.name) || s.ports.size() >= kMaxStateObjects) return false;
    s.ports.push_back(std::move(p));
    return true;
  }
  if (line.word == "driver") {
    DriverRecord d;
    if (!f.Name("name", d.name) || !f.Text("env", d.environment, true) || !f.Number("version", d.version) ||
        !f.Text("path", d.driverPath, false) || !f.Text("data", d.dataFile, false) ||
        !f.Text("config", d.configFile, false))
      return false;
    // One driver name may appear once for each environment. An empty environment matches any, so
    // such a line is refused if the name is already there.
    if (s.FindDriver(d.name, d.environment) || s.drivers.size() >= kMaxStateObjects) return false;
    s.drivers.push_back(std::move(d));
    return true;
  }
  if (line.word == "printer") {
    PrinterRecord p;
    // Only the form of the driver, port and processor names is checked, not whether such entries
    // exist.
    if (!f.Name("name", p.name) || !f.Name("driver", p.driver) || !f.Name("port", p.port) ||
        !f.Name("processor", p.processor) || !f.Text("datatype", p.datatype, false) ||
        !f.Text("share", p.shareName, false) || !f.Text("comment", p.comment, false) ||
        !f.Text("location", p.location, false) || !f.Text("sepfile", p.sepFile, false) ||
        !f.Text("parameters", p.parameters, false) || !f.Number("attributes", p.attributes) ||
        !f.Number("priority", p.priority) || !f.Number("default-priority", p.defaultPriority) ||
        !f.Number("start", p.startTime) || !f.Number("until", p.untilTime) || !f.Number("status", p.status) ||
        !f.Number("user-access", p.userAccess))
      return false;
    if (s.FindPrinter(p.name) || s.printers.size() >= kMaxStateObjects) return false;
    s.printers.push_back(std::move(p));
    return true;
  }
  if (line.word == "value") {
    std::string printerName;
    DataValue v;
    // Read with Text and not Name, because a value's name may be empty; the name limit is
    // therefore checked by hand.
    if (!f.Name("printer", printerName) || !f.Text("name", v.name, true) || !f.Number("type", v.type) ||
        v.name.size() > kMaxSpoolNameBytes)
      return false;
    // A value's hex text is checked before it is decoded.
    const auto it = line.fields.find("data");
    if (it != line.fields.end()) {
      // Two hex digits make one byte, hence the doubled limit: data=01000000 is 8 digits and gives
      // 4 bytes.
      if (it->second.size() > 2 * kMaxPrinterDataBytes) return false;
      auto bytes = HexDecode(it->second);
      if (!bytes) return false;
      v.data = std::move(*bytes);
    }
    PrinterRecord* printer = s.FindPrinter(printerName);
    // The printer must already have been read, so its line has to stand before its values. This is
    // the order Serialize writes.
    if (!printer || FindValue(*printer, v.name) || printer->values.size() >= kMaxValuesPerPrinter) return false;
    printer->values.push_back(std::move(v));
    return true;
  }
  return false;
}

}  // namespace

// Starts with one monitor and one device port and no drivers or printers. The port's monitor name
// has to match the monitor above it, or FindLivePort would not find the port.
SpoolState SpoolState::Fresh() {
  SpoolState s;
  s.monitors.push_back({"Local Port", kSpoolEnvironment, "localspl.dll"});
  s.ports.push_back({"LPT1:", "Local Port", false, {}});
  return s;
}

std::optional<SpoolState> SpoolState::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::size_t lineNo, const char* what) -> std::optional<SpoolState> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  if (text.size() > kMaxStateBytes) return fail(0, "file too large");
  SpoolState s;
  std::size_t lineNo = 0;
  bool headerSeen = false;
  while (!text.empty()) {
    ++lineNo;
    const std::size_t end = text.find('\n');
    // Serialize ends every line with a newline, so a last line without one shows that the file was
    // cut, even if what is left would parse.
    if (end == std::string_view::npos) return fail(lineNo, "line not ended (file cut short)");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!headerSeen) {
      if (line != kHeader) return fail(lineNo, "not a spooler state file");
      headerSeen = true;
      continue;
    }
    auto parsed = ParseTextLine(line);
    if (!parsed) return fail(lineNo, "badly formed line");
    if (!ReadLine(s, *parsed)) return fail(lineNo, "bad or repeated entry");
  }
  // Only empty text gets here, since any first line either was the header or has already failed
  // above.
  if (!headerSeen) return fail(1, "empty file");
  return s;
}

std::string SpoolState::Serialize() const {
  // Room for the values' digits at once: a large state is not copied as it grows.
  std::size_t room = 64u << 10;
  // Hex takes two characters a byte, so a value of 4 bytes adds 8 plus twice the name limit plus
  // 64. This is only a reservation: a low estimate costs a regrowth, not correctness.
  for (const auto& p : printers)
    for (const auto& v : p.values) room += 2 * (v.data.size() + kMaxSpoolNameBytes) + 64;
  std::string out;
  out.reserve(room);
  out += kHeader;
  out += '\n';
  out += LineWriter("next-job").Field("id", nextJob).Take();
  for (const auto& m : monitors)
    out += LineWriter("monitor").Field("name", m.name).Field("env", m.environment).Field("library", m.library).Take();
  for (const auto& p : ports) {
    LineWriter w("port");
    w.Field("name", p.name).Field("monitor", p.monitor).Field("kind", p.fileOutput ? "file" : "device");
    // Written for file ports only, where ReadLine insists on it.
    if (p.fileOutput) w.Field("file", p.outputFile);
    out += w.Take();
  }
  for (const auto& d : drivers)
    out += LineWriter("driver")
               .Field("name", d.name)
               .Field("env", d.environment)
               .Field("version", d.version)
               .Field("path", d.driverPath)
               .Field("data", d.dataFile)
               .Field("config", d.configFile)
               .Take();
  for (const auto& p : printers)
    out += LineWriter("printer")
               .Field("name", p.name)
               .Field("driver", p.driver)
               .Field("port", p.port)
               .Field("processor", p.processor)
               .Field("datatype", p.datatype)
               .Field("share", p.shareName)
               .Field("comment", p.comment)
               .Field("location", p.location)
               .Field("sepfile", p.sepFile)
               .Field("parameters", p.parameters)
               .Field("attributes", p.attributes)
               .Field("priority", p.priority)
               .Field("default-priority", p.defaultPriority)
               .Field("start", p.startTime)
               .Field("until", p.untilTime)
               .Field("status", p.status)
               .Field("user-access", p.userAccess)
               .Take();
  // A second pass, after all printer lines, because ReadLine refuses a value whose printer it has
  // not met yet.
  for (const auto& p : printers)
    for (const auto& v : p.values)
      out += LineWriter("value")
                 .Field("printer", p.name)
                 .Field("name", v.name)
                 .Field("type", v.type)
                 .HexField("data", v.data)
                 .Take();
  return out;
}

MonitorRecord* SpoolState::FindMonitor(std::string_view name) { return FindByName(monitors, name); }
PortRecord* SpoolState::FindPort(std::string_view name) { return FindByName(ports, name); }
PrinterRecord* SpoolState::FindPrinter(std::string_view name) { return FindByName(printers, name); }

// An empty `environment` matches any, and the first driver of that name is returned.
DriverRecord* SpoolState::FindDriver(std::string_view name, std::string_view environment) {
  for (auto& d : drivers)
    if (EqualsIgnoreCase(d.name, name) && (environment.empty() || EqualsIgnoreCase(d.environment, environment)))
      return &d;
  return nullptr;
}

// Stops at the first port of that name: if its monitor is missing the answer is null, and no later
// port is tried. Deliver reports that as ERROR_UNKNOWN_PORT, just like a port that does not exist.
const PortRecord* SpoolState::FindLivePort(std::string_view name) const {
  for (const auto& p : ports)
    if (EqualsIgnoreCase(p.name, name)) {
      for (const auto& m : monitors)
        if (EqualsIgnoreCase(m.name, p.monitor)) return &p;
      return nullptr;
    }
  return nullptr;
}

// Value names ignore letter case as well. The pointer holds only until the printer's values are
// added to or removed.
DataValue* FindValue(PrinterRecord& printer, std::string_view name) { return FindByName(printer.values, name); }

}  // namespace platform::spool
