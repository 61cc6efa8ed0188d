// The settings a job is built from.
#include "job/job_settings.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "driver_common/devmode_handler.h"
#include "driver_common/private_devmode.h"
#include "host/memory_failure.h"
#include "platform/spooler/driver_folder.h"
#include "platform/files/files.h"
#include "platform/machine/machine_facts.h"
#include "platform/text/text_encoding.h"
#include "ui_host/stored_devmode.h"

namespace pxprint {
namespace {

// Assembles a job's settings from the command line, the printer's stored settings and the driver's
// platen table. PreparePrivatePart first lets UseStoredSettings fill in what the command line left
// out, then lays the page settings over a complete private part and leaves the result in
// o.job.storedPrivatePart. It can also set o.platenName, so a platen lookup that should honour the
// stored settings has to come after it.
constexpr std::size_t kMaxStoredPartBytes = 64 * 1024;

// The user's stored settings of the printer (--settings), unless a private
// part is given: their private part, and their resolution and platen where
// the command line names none. Nothing, or why the job cannot use them.
std::optional<std::string> UseStoredSettings(PrintOptions& o, std::vector<std::uint8_t>& stored) {
  // A private part given on the command line sets the stored settings aside altogether, so their
  // resolution and platen are not used either.
  if (o.devmodeFile) return std::nullopt;
  std::string why;
  const auto devmode = LoadUserDevmode(SettingsPrinter(o), &why);
  if (!devmode) {
    // No settings and no reason is not an error: the job goes on without stored settings. Only a
    // load that gives a reason stops it.
    if (why.empty()) return std::nullopt;
    return "the stored settings of the printer cannot be used: " + why + " (px-print --settings stores new ones)";
  }
  if (!devmode->privatePart.empty()) {
    if (const auto bad = CheckStoredPrivatePart(devmode->privatePart, driver::kPrivateDevmodeSize))
      return "the stored settings of the printer cannot be used: " + *bad;
    stored = devmode->privatePart;
    o.job.storedPrivatePart = stored;
  }
  const platform::PublicDevmode& dm = devmode->publicPart;
  // The stored resolution is taken only when both its directions match one entry of
  // kPrintResolutions; otherwise the job keeps the resolution it had.
  if (!o.resolutionGiven && (dm.dmFields & platform::DM_PRINTQUALITY))
    for (const PrintResolution& r : kPrintResolutions)
      if (r.dpiX == dm.dmPrintQuality && r.dpiY == dm.dmYResolution) o.job.resolution = r;
  if (!o.platenGiven && (dm.dmFields & platform::DM_FORMNAME)) {
    const auto form = platform::Utf16ToUtf8(FieldText(dm.dmFormName));
    if (form && !form->empty()) o.platenName = *form;
  }
  std::printf("settings: the stored settings of printer \"%s\" (px-print --settings)\n",
              platform::Utf16ToUtf8(SettingsPrinter(o)).value_or("").c_str());
  return std::nullopt;
}

}  // namespace

std::u16string SettingsPrinter(const PrintOptions& o) {
  if (o.printer.empty()) return PrintJobSettings{}.printerName;
  const auto wide = platform::Utf8ToUtf16(o.printer);
  return wide ? *wide : std::u16string();
}

std::optional<driver::PlatenTable> ReadDriverPlatenTable(std::string* error) {
  const std::string path = platform::PrinterDriverFolder() + "\\" + driver::kPlatenTableFile;
  const auto file = platform::ReadWholeFile(path, driver::kMaxPlatenTableBytes);
  driver::PlatenTable table;
  // A file that could not be read leaves parsed at 0, the same value as a successful parse, so the
  // check further down has to test file as well.
  const std::int32_t parsed = file ? driver::ParsePlatenTable(*file, table) : 0;
  if (parsed == driver::kPlatenTableNoMemory) {
    *error = std::string(kMemoryRanOut) + " while reading the driver's platen table " + path;
    return std::nullopt;
  }
  if (!file || parsed != 0) {
    *error = "the driver's platen table " + path +
             " is missing or unusable: the driver is not installed (run px-print --install-driver)";
    return std::nullopt;
  }
  return table;
}

std::optional<driver::PlatenEntry> FindPlaten(std::uint32_t& id, const std::string& name, std::string* error) {
  const auto read = ReadDriverPlatenTable(error);
  if (!read) return std::nullopt;
  const driver::PlatenTable& table = *read;
  std::string known;
  for (std::size_t i = 0; i < table.ids.size(); ++i) {
    // With a name, id is only an output: its incoming value is ignored, and entries numbered below
    // 200 cannot be matched. Without a name, an entry matches by identifier, whatever its number.
    const bool named = !name.empty() && name == table.entries[i].name && table.ids[i] >= 200;
    if (named) id = static_cast<std::uint32_t>(table.ids[i]);
    if (named || (name.empty() && table.ids[i] == static_cast<std::int32_t>(id))) return table.entries[i];
    // The entries passed over are gathered for the error message, which therefore lists the whole
    // table when nothing matches.
    known += (known.empty() ? "" : ", ") + std::to_string(table.ids[i]) + " \"" + table.entries[i].name + "\"";
  }
  *error = (name.empty() ? "platen " + std::to_string(id) : "platen \"" + name + "\"") +
           " is not in the driver's platen table (" + known + ")";
  return std::nullopt;
}

std::optional<std::string> PreparePrivatePart(PrintOptions& o) {
  std::vector<std::uint8_t> stored;
  if (const auto why = UseStoredSettings(o, stored)) return why;
  const bool haveStored = !stored.empty();
  if (o.devmodeFile) {
    const auto file = platform::ReadWholeFile(*o.devmodeFile, kMaxStoredPartBytes);
    if (!file) return "cannot read " + *o.devmodeFile + " (a stored private part has at most 64 KB)";
    if (const auto why = CheckStoredPrivatePart(*file, driver::kPrivateDevmodeSize))
      return *o.devmodeFile + ": " + *why;
    stored = *file;
  }
  // Without page settings the given or stored bytes go into the job as they are, unconverted. With
  // neither source nothing is assigned.
  if (!o.page.any()) {
    if (o.devmodeFile || haveStored) o.job.storedPrivatePart = stored;
    return std::nullopt;
  }
  std::vector<std::uint8_t> part(driver::kPrivateDevmodeSize);
  const std::span<std::uint8_t, driver::kPrivateDevmodeSize> whole(part.data(), part.size());
  // The page settings need a complete block to be applied to, so it is filled from the given or
  // stored part, or from the driver's defaults when there is none.
  if (o.devmodeFile || haveStored) driver::ConvertPrivateDevmode(stored, whole);
  else driver::WriteDevmodeDefaults(whole);
  driver::PrivateDevmode devmode;
  // The block is copied into a real structure and back, so the byte vector is never accessed
  // through a structure pointer. Any bytes beyond the structure keep what the conversion or the
  // defaults wrote.
  std::memcpy(&devmode, part.data(), sizeof devmode);
  ApplyPageSettings(o.page, devmode, platform::PrinterDriverFolder() + "\\");
  std::memcpy(part.data(), &devmode, sizeof devmode);
  o.job.storedPrivatePart = part;
  return std::nullopt;
}

std::optional<std::string> LayerFileOf(const std::vector<std::uint8_t>& privatePart) {
  // A part shorter than the structure counts as asking for no layer file; copying from it would
  // read past its end.
  if (privatePart.size() < sizeof(driver::PrivateDevmode)) return std::nullopt;
  driver::PrivateDevmode devmode;
  std::memcpy(&devmode, privatePart.data(), sizeof devmode);
  const char* field = devmode.engineering.layerFileOutPath;
  // The length is bounded by the field, because a path that fills it completely has no terminating
  // zero.
  const std::string path(field, strnlen(field, sizeof devmode.engineering.layerFileOutPath));
  if (path.empty()) return std::nullopt;
  // The stored path is in the system code page; if it cannot be turned into UTF-8, its bytes are
  // returned unchanged.
  return platform::Utf16ToUtf8(platform::SystemAnsiToWide(path)).value_or(path);
}

}  // namespace pxprint
