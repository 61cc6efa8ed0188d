// px-print: the stand-in of the universal printer driver and of an
// application that prints. It reads an image file, places it on the chosen
// platen and prints it through the rendering plug-in of the driver folder,
// running the call sequence of a print job; the spool goes to a file.
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "driver_common/platen_table.h"
#include "driver_common/private_devmode.h"
#include "host/bands_ahead.h"
#include "host/companion_listener.h"
#include "host/driver_install.h"
#include "host/memory_failure.h"
#include "host/plugin_loader.h"
#include "host/print_job.h"
#include "ui_host/document_sheet.h"
#include "ui_host/stored_devmode.h"
#include "platform/oem_ui.h"
#include "image/image_page.h"
#include "settings/page_settings.h"
#include "driver_common/devmode_handler.h"
#include "engine_codes/entry_codes.h"
#include "k315uni_codes.h"
#include "platform/atomic_output.h"
#include "platform/spooler.h"
#include "platform/spool_jobs.h"
#include "platform/driver_folder.h"
#include "platform/file_handle.h"
#include "platform/files.h"
#include "platform/system_root.h"
#include "platform/last_error.h"
#include "platform/machine_facts.h"
#include "platform/text_encoding.h"
#include "platform/windows_path.h"

namespace {

namespace fs = std::filesystem;
using namespace pxprint;

// Exit codes.
constexpr int kExitPrinted = 0;
constexpr int kExitJobFailed = 1;  // the image, the driver or the job failed
constexpr int kExitUsage = 2;      // a bad command line

constexpr double kMaxInches = 1000.0;
constexpr long kMaxCopies = 999;
constexpr std::size_t kMaxCommentChars = 17;

// What px-print is doing, for the message when memory runs out on the way.
const char* g_step = "reading the command line";
// The last code the driver reported through its job companion.
std::atomic<std::int32_t> g_driverCode{0};

// A numeric setting of the driver's page: its option, range and field.
struct PageNumber {
  std::string_view option;
  long low, high;
  bool onlyHundreds;
  const char* accepted;
  std::optional<long> PageSettings::*field;
};
const PageNumber kPageNumbers[] = {
    {"--highlight", 200, 400, true, "the highlight level is 200, 300 or 400", &PageSettings::highlight},
    {"--mask-level", 1, 5, false, "the mask level is 1 to 5", &PageSettings::maskLevel},
    {"--choke", 0, 10, false, "the choke is 0 to 10 dots", &PageSettings::choke},
    {"--contrast", 0, 40, false, "the contrast is 0 to 40", &PageSettings::contrast},
    {"--saturation", 0, 40, false, "the saturation is 0 to 40", &PageSettings::saturation},
    {"--ink-volume", 0, 9, false, "the ink volume is 0 to 9", &PageSettings::inkVolume},
};
const PageNumber* FindPageNumber(std::string_view option) {
  for (const PageNumber& n : kPageNumbers)
    if (n.option == option) return &n;
  return nullptr;
}
constexpr std::size_t kMaxStoredPartBytes = 64 * 1024;

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: px-print [options] IMAGE OUTPUT.vlp\n"
               "       px-print [options] --printer NAME IMAGE\n"
               "       px-print --install-driver [FOLDER]\n"
               "       px-print --settings [--printer NAME]\n"
               "\n"
               "Prints IMAGE (PNG, JPEG, TIFF or WebP) through the printer driver's rendering\n"
               "plug-in as the universal printer driver does. The print data goes into\n"
               "OUTPUT.vlp, which is replaced only when the job has printed, or into the\n"
               "spooler's printer NAME (see px-spool), which hands it to its port: a\n"
               "file-output port writes a print-data file, a device port sends it to the\n"
               "device behind it (px-sim-printer). The plug-in is loaded from the driver\n"
               "folder of the system root (PX315_SYSTEM_ROOT, or --root); --install-driver\n"
               "copies the driver's files there from FOLDER (default: the folder of px-print).\n"
               "\n"
               "The settings of the driver's page (default: colour on a white under-base,\n"
               "mask level 3, choke 2, error diffusion):\n"
               "  --colour-only      no white under-base\n"
               "  --white-only       the white under-base alone (White Only)\n"
               "  --no-black         colour without black ink, on white\n"
               "  --highlight N      highlight white on top: 200, 300 or 400\n"
               "  --mask-level N     amount of white under colour: 1 to 5 (default 3)\n"
               "  --choke N          white pulled back from the edges, in dots: 0 to 10 (default 2)\n"
               "  --key-color R,G,B[,T]  print no ink where the image has this colour (each\n"
               "                     0 to 255), within the tolerance T: 1 to 51 (default 50)\n"
               "  --contrast N       0 to 40 (default 0)\n"
               "  --saturation N     0 to 40 (default 0)\n"
               "  --ink-volume N     colour ink volume 0 to 9, only with --colour-only (white\n"
               "                     prints at the white's own volume)\n"
               "  --multi-pass       colour in overlapping passes\n"
               "  --dither           ordered dither instead of error diffusion, only with\n"
               "                     --colour-only (the driver then names the data files itself)\n"
               "  --comment TEXT     job comment shown by the printer, at most 17 characters\n"
               "\n"
               "  --settings         open the driver's document settings (its main setting page\n"
               "                     and advanced dialog) for the printer (--printer NAME, default\n"
               "                     \"Quorvex PX-315\"); settings applied there are stored for the\n"
               "                     user and used by the next print to that printer, unless\n"
               "                     --devmode is given; the options above change them for one job,\n"
               "                     --resolution and --platen replace the stored ones\n"
               "  --root DIR         the system root (default: PX315_SYSTEM_ROOT or\n"
               "                     ~/.local/share/px315/root)\n"
               "  --resolution XxY   device resolution: 600x600 (default), 600x450, 300x300,\n"
               "                     450x450, 600x300, 1200x600, 1200x300 or 1200x450\n"
               "  --platen ID|NAME   platen of the driver's platen table, by identifier or\n"
               "                     name (default 200, \"Standard 14x16\")\n"
               "  --width IN         print width in inches; the height follows the image\n"
               "  --height IN        print height in inches; the width follows the image\n"
               "  --fit              print as large as the platen allows\n"
               "                     (default: the image's own resolution, 72 dpi if it states none)\n"
               "  --offset X,Y       the print's top-left corner in inches from the platen's\n"
               "                     (default: centred)\n"
               "  --copies N         copies 1 to 999 (default 1; more are printed as 999)\n"
               "  --document NAME    document name (default: the image's file name)\n"
               "  --devmode FILE     a stored private DEVMODE part of the driver, merged into\n"
               "                     the job's settings\n"
               "  --plugin FILE      the plug-in's file in the driver folder (default K315Uni.dll)\n"
               "  --band-height N    rows per band: 1 to 4096 (default 128)\n"
               "  --trace            show every call to the plug-in and its answer\n"
               "  --help             this text\n"
               "\n"
               "A failure of the job is shown as the driver shows it (for example\n"
               "\"Platen Size Error(-422)\"), followed by the code's name and meaning.\n"
               "\n"
               "Exit codes: 0 printed (--settings: the settings were shown), 1 the image, the\n"
               "driver or the job failed, or the settings could not be shown or stored (nothing is\n"
               "written then, and an existing OUTPUT.vlp stays as it was; when memory runs out,\n"
               "the message says so and names the step), 2 a bad command line.\n");
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "px-print: %s\n(px-print --help lists the options)\n", message.c_str());
  return kExitUsage;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "px-print: %s\n", message.c_str());
  return kExitJobFailed;
}

std::optional<double> ParseNumber(std::string_view text) {
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != 0 || errno != 0 || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long> ParseInteger(std::string_view text, long low, long high) {
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != 0 || errno != 0 || v < low || v > high) return std::nullopt;
  return v;
}

// "R,G,B" or "R,G,B,T": components 0..255, tolerance 1..51 (default 50).
std::optional<std::array<long, 4>> ParseKeyColour(std::string_view text) {
  std::array<long, 4> key{0, 0, 0, 50};
  std::size_t count = 0;
  while (count < 4) {
    const std::size_t comma = text.find(',');
    const auto n = ParseInteger(text.substr(0, comma), count == 3 ? 1 : 0, count == 3 ? 51 : 255);
    if (!n) return std::nullopt;
    key[count++] = *n;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (count == 4) return std::nullopt;
  }
  if (count < 3) return std::nullopt;
  return key;
}

struct Options {
  std::string image, spool, printer;
  PageSettings page;
  long copies = 1;
  std::string platenName;  // --platen by name
  PrintJobSettings job;
  PlacementRequest placement;
  std::string plugin = "K315Uni.dll";
  std::optional<std::string> devmodeFile;
  bool trace = false;
  bool install = false;
  bool settings = false;
  bool resolutionGiven = false, platenGiven = false;
  std::string installFrom;
  std::string root;
};

// Parses the command line; the exit code of a usage error, or nothing.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  std::vector<std::string> positional;
  std::string documentName;
  bool documentGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--help") {
      Usage(stdout);
      return kExitPrinted;
    } else if (arg == "--settings") {
      o.settings = true;
    } else if (arg == "--install-driver") {
      o.install = true;
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--fit") {
      o.placement.fit = true;
    } else if (arg == "--colour-only" || arg == "--color-only") {
      o.page.colourOnly = true;
    } else if (arg == "--white-only") {
      o.page.whiteOnly = true;
    } else if (arg == "--no-black") {
      o.page.noBlack = true;
    } else if (arg == "--multi-pass") {
      o.page.multiPass = true;
    } else if (arg == "--dither") {
      o.page.dither = true;
    } else if (const PageNumber* number = FindPageNumber(arg)) {
      if (!value(v)) return UsageError(std::string(arg) + " needs a value: " + number->accepted);
      const auto n = ParseInteger(v, number->low, number->high);
      if (!n || (number->onlyHundreds && *n % 100 != 0))
        return UsageError(std::string(arg) + " " + std::string(v) + ": " + number->accepted);
      o.page.*(number->field) = *n;
    } else if (arg == "--key-color" || arg == "--key-colour" || arg == "--comment" || arg == "--printer") {
      if (!value(v)) return UsageError(std::string(arg) + " needs a value");
      if (arg == "--comment") {
        const auto wide = platform::Utf8ToUtf16(v);
        if (!wide || wide->size() > kMaxCommentChars)
          return UsageError("--comment: the job comment is text of at most 17 characters");
        o.page.comment = *wide;
      } else if (arg == "--printer") {
        if (v.empty()) return UsageError("--printer needs the name of a printer (px-spool printers lists them)");
        o.printer = std::string(v);
      } else {
        const auto key = ParseKeyColour(v);
        if (!key)
          return UsageError(std::string(arg) + " " + std::string(v) +
                            ": give R,G,B with each 0 to 255, and a tolerance 1 to 51 as a fourth value if wanted");
        o.page.keyColour = *key;
      }
    } else if (arg == "--resolution" || arg == "--platen" || arg == "--width" || arg == "--height" ||
               arg == "--offset" || arg == "--copies" || arg == "--document" || arg == "--devmode" ||
               arg == "--plugin" || arg == "--band-height" || arg == "--root") {
      if (!value(v)) return UsageError(std::string(arg) + " needs a value");
      if (arg == "--resolution") {
        const PrintResolution* found = nullptr;
        for (const PrintResolution& r : kPrintResolutions)
          if (v == std::to_string(r.dpiX) + "x" + std::to_string(r.dpiY)) found = &r;
        if (!found) return UsageError("--resolution " + std::string(v) + ": not one of the printer's resolutions");
        o.job.resolution = *found;
        o.resolutionGiven = true;
      } else if (arg == "--platen") {
        o.platenGiven = true;
        if (v.empty()) return UsageError("--platen needs a platen's identifier (200 and above) or name");
        if (v.find_first_not_of("0123456789") == std::string_view::npos) {
          const auto id = ParseInteger(v, 200, 0x7FFFFFFF);
          if (!id) return UsageError("--platen " + std::string(v) + ": a platen identifier is a number from 200");
          o.job.platenCallbackId = static_cast<std::uint32_t>(*id);
        } else {
          o.platenName = std::string(v);
        }
      } else if (arg == "--width" || arg == "--height") {
        const auto inches = ParseNumber(v);
        if (!inches || *inches <= 0 || *inches > kMaxInches)
          return UsageError(std::string(arg) + " " + std::string(v) + ": not a size in inches (above 0, at most 1000)");
        (arg == "--width" ? o.placement.widthInches : o.placement.heightInches) = *inches;
      } else if (arg == "--offset") {
        const std::size_t comma = v.find(',');
        const auto x = comma == std::string_view::npos ? std::nullopt : ParseNumber(v.substr(0, comma));
        const auto y = comma == std::string_view::npos ? std::nullopt : ParseNumber(v.substr(comma + 1));
        if (!x || !y || std::fabs(*x) > kMaxInches || std::fabs(*y) > kMaxInches)
          return UsageError("--offset " + std::string(v) + ": not X,Y in inches");
        o.placement.leftInches = *x;
        o.placement.topInches = *y;
      } else if (arg == "--copies") {
        const auto n = ParseInteger(v, 1, 0x7FFFFFFF);
        if (!n) return UsageError("--copies " + std::string(v) + ": a count from 1 to 999");
        o.copies = *n;
        o.job.copies = static_cast<std::int32_t>(std::min<long>(*n, kMaxCopies));
      } else if (arg == "--document") {
        documentName = std::string(v);
        documentGiven = true;
      } else if (arg == "--root") {
        if (v.empty()) return UsageError("--root needs a folder");
        o.root = std::string(v);
      } else if (arg == "--devmode") {
        o.devmodeFile = std::string(v);
      } else if (arg == "--plugin") {
        if (v.empty() || v.find_first_of("/\\:") != std::string_view::npos)
          return UsageError("--plugin " + std::string(v) + ": give a file name of the driver folder " +
                            platform::PrinterDriverFolder() + ", not a path");
        o.plugin = std::string(v);
      } else {
        const auto n = ParseInteger(v, 1, 4096);
        if (!n) return UsageError("--band-height " + std::string(v) + ": not a row count from 1 to 4096");
        o.job.bandRows = static_cast<std::int32_t>(*n);
      }
    } else if (arg.starts_with("--")) {
      return UsageError("unknown option " + std::string(arg));
    } else {
      positional.emplace_back(arg);
    }
  }
  if (o.settings) {
    if (o.install) return UsageError("--settings and --install-driver are separate steps: run them one after the other");
    if (!positional.empty())
      return UsageError("--settings takes no image or output: it opens the settings of the printer (--printer NAME)");
    return std::nullopt;
  }
  if (o.install) {
    if (positional.size() > 1) return UsageError("--install-driver takes at most one folder");
    o.installFrom = positional.empty() ? std::string() : positional[0];
    return std::nullopt;
  }
  if (o.printer.empty() && positional.size() != 2) return UsageError("give the image and the output file");
  if (!o.printer.empty() && positional.size() != 1)
    return UsageError("with --printer, give the image only: the printer's port decides where the print goes");
  if (o.page.whiteOnly && o.page.colourOnly)
    return UsageError("--white-only and --colour-only exclude each other: White Only prints the white alone");
  if (o.page.dither && !o.page.colourOnly)
    return UsageError("--dither: the printer dithers colour-only jobs only; add --colour-only");
  if (o.page.inkVolume && !o.page.colourOnly)
    return UsageError("--ink-volume " + std::to_string(*o.page.inkVolume) +
                      ": with white the driver prints at the white's own ink volume; add --colour-only to set it");
  if (o.placement.widthInches && o.placement.heightInches)
    return UsageError("give --width or --height, not both: the other follows the image's proportions");
  if (o.placement.fit && (o.placement.widthInches || o.placement.heightInches))
    return UsageError("--fit chooses the size itself: leave out --width and --height");
  o.image = positional[0];
  if (o.printer.empty()) {
    o.spool = positional[1];
    std::error_code ec;
    if (fs::absolute(o.image, ec) == fs::absolute(o.spool, ec) || fs::equivalent(o.image, o.spool, ec))
      return UsageError("the image and the output are the same file: the print would replace the image");
  }
  const std::string name = documentGiven ? documentName : fs::path(o.image).filename().string();
  const auto wide = platform::Utf8ToUtf16(name);
  if (!wide) return UsageError("the document name is not UTF-8 text");
  o.job.documentName = *wide;
  return std::nullopt;
}

std::string Inches(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// The printer whose stored settings a job uses and --settings edits.
std::u16string SettingsPrinter(const Options& o) {
  if (o.printer.empty()) return PrintJobSettings{}.printerName;
  const auto wide = platform::Utf8ToUtf16(o.printer);
  return wide ? *wide : std::u16string();
}

// The driver folder's platen table.
std::optional<driver::PlatenTable> ReadDriverPlatenTable(std::string* error) {
  const std::string path = platform::PrinterDriverFolder() + "\\" + driver::kPlatenTableFile;
  const auto file = platform::ReadWholeFile(path, driver::kMaxPlatenTableBytes);
  driver::PlatenTable table;
  if (!file || driver::ParsePlatenTable(*file, table) != 0) {
    *error = "the driver's platen table " + path + " is missing or unusable (is the driver installed?)";
    return std::nullopt;
  }
  return table;
}

// The platen of the driver's table that the job names, by identifier or
// (when `name` is not empty) by name; `id` becomes the entry's identifier.
std::optional<driver::PlatenEntry> FindPlaten(std::uint32_t& id, const std::string& name, std::string* error) {
  const auto read = ReadDriverPlatenTable(error);
  if (!read) return std::nullopt;
  const driver::PlatenTable& table = *read;
  std::string known;
  for (std::size_t i = 0; i < table.ids.size(); ++i) {
    const bool named = !name.empty() && name == table.entries[i].name && table.ids[i] >= 200;
    if (named) id = static_cast<std::uint32_t>(table.ids[i]);
    if (named || (name.empty() && table.ids[i] == static_cast<std::int32_t>(id))) return table.entries[i];
    known += (known.empty() ? "" : ", ") + std::to_string(table.ids[i]) + " \"" + table.entries[i].name + "\"";
  }
  *error = (name.empty() ? "platen " + std::to_string(id) : "platen \"" + name + "\"") +
           " is not in the driver's platen table (" + known + ")";
  return std::nullopt;
}

// --settings: the driver's document settings in a window; what is applied
// is stored for the user and the printer.
int Settings(const Options& o) {
  const std::u16string printer = SettingsPrinter(o);
  if (printer.empty()) return UsageError("--printer: the printer's name is not UTF-8 text");
  std::string error;
  DocumentSheetRequest request;
  request.printerName = printer;
  const auto table = ReadDriverPlatenTable(&error);
  if (!table) return Failure(error);
  for (const driver::PlatenEntry& entry : table->entries) request.forms.push_back(platform::SystemAnsiToWide(entry.name));
  std::string why;
  request.stored = LoadUserDevmode(printer, &why);
  if (!why.empty())
    std::fprintf(stderr, "px-print: warning: the stored settings cannot be used (%s): the page starts from the "
                 "driver's defaults\n", why.c_str());
  auto loaded = LoadPluginObject("K315Ui.dll", platform::CLSID_OEMUI, platform::IID_IPrintOemUI, "settings plug-in",
                                 &error);
  if (!loaded) return Failure(error);
  auto* plugin = static_cast<platform::IPrintOemUI*>(loaded->object);
  const DocumentSheetResult result = RunDocumentSheet(*plugin, request);
  plugin->Release();
  if (result.sheetResult < 0)
    return Failure(result.error.empty() ? "the settings could not be shown" : result.error);
  const std::string name = platform::Utf16ToUtf8(printer).value_or("");
  if (!result.applied) {
    std::printf("settings: nothing applied; the settings of printer \"%s\" stay as they were\n", name.c_str());
    return kExitPrinted;
  }
  if (!SaveUserDevmode(printer, result.devmode, &why)) return Failure("the settings could not be stored: " + why);
  std::printf("settings: stored for printer \"%s\": platen \"%s\", %d x %d dpi; the next print uses them\n",
              name.c_str(), platform::Utf16ToUtf8(FieldText(result.devmode.publicPart.dmFormName)).value_or("").c_str(),
              result.devmode.publicPart.dmPrintQuality, result.devmode.publicPart.dmYResolution);
  return kExitPrinted;
}

int Install(const Options& o, const char* argv0) {
  std::error_code ec;
  fs::path from = o.installFrom;
  if (from.empty()) from = fs::canonical("/proc/self/exe", ec).parent_path();
  if (from.empty()) from = fs::path(argv0).parent_path();
  std::string error;
  if (!InstallDriverFiles(from, &error)) return Failure(error);
  std::printf("driver installed: %s\n", platform::PrinterDriverFolder().c_str());
  return kExitPrinted;
}

// The user's stored settings of the printer (--settings), unless a private
// part is given: their private part, and their resolution and platen where
// the command line names none. Nothing, or why the job cannot use them.
std::optional<std::string> UseStoredSettings(Options& o, std::vector<std::uint8_t>& stored) {
  if (o.devmodeFile) return std::nullopt;
  std::string why;
  const auto devmode = LoadUserDevmode(SettingsPrinter(o), &why);
  if (!devmode) {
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

// The job's private part: the given one, the stored one or the driver's
// defaults, with the page's settings of the command line.
std::optional<std::string> PreparePrivatePart(Options& o) {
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
  if (!o.page.any()) {
    if (o.devmodeFile || haveStored) o.job.storedPrivatePart = stored;
    return std::nullopt;
  }
  std::vector<std::uint8_t> part(driver::kPrivateDevmodeSize);
  const std::span<std::uint8_t, driver::kPrivateDevmodeSize> whole(part.data(), part.size());
  if (o.devmodeFile || haveStored) driver::ConvertPrivateDevmode(stored, whole);
  else driver::WriteDevmodeDefaults(whole);
  driver::PrivateDevmode devmode;
  std::memcpy(&devmode, part.data(), sizeof devmode);
  ApplyPageSettings(o.page, devmode, platform::PrinterDriverFolder() + "\\");
  std::memcpy(part.data(), &devmode, sizeof devmode);
  o.job.storedPrivatePart = part;
  return std::nullopt;
}

// What the driver reported, with the code's name and meaning.
void ShowDriverMessage(const std::string& text) {
  std::string shown = text;
  for (char& c : shown)
    if (c == '\n') c = ' ';
  std::fprintf(stderr, "px-print: the driver reports: %s\n", shown.c_str());
  const int code = MessageCode(text);
  if (code == 0) return;
  g_driverCode = code;
  if (const render::JobCodeInfo* own = render::FindJobCode(code))
    std::fprintf(stderr, "px-print: code %d %s (%s)\n", code, own->name, own->meaning);
  else
    std::fprintf(stderr, "px-print: code %s\n", engine::DescribeEntryCode(engine::EntryFamily::kSession, code).c_str());
  if (!engine::ExplainEntryCode(engine::EntryFamily::kSession, code).empty() &&
      engine::DescribeEntryCode(engine::EntryFamily::kSession, code).find("file") != std::string::npos)
    std::fprintf(stderr, "px-print: the engine reads its data files from the driver folder %s (%s); "
                 "px-print --install-driver puts them there\n", platform::PrinterDriverFolder().c_str(),
                 platform::HostPath(platform::PrinterDriverFolder()).c_str());
}

// Where the print data goes: a file that takes its name only when the job
// has printed, or a job of a spooler printer.
class PrintOutput {
 public:
  ~PrintOutput() {
    if (printer_) {
      if (documentOpen_) platform::AbortPrinter(printer_);
      platform::ClosePrinter(printer_);
    }
  }

  std::optional<std::string> OpenFile(const std::string& path) {
    path_ = path;
    file_ = platform::AtomicOutput(path);
    if (!file_.is_open())
      return "cannot create " + path + ": its folder is missing or not writable (" + file_.error().message() + ")";
    return std::nullopt;
  }

  std::optional<std::string> OpenPrinter(const std::string& name, const std::u16string& document) {
    printerName_ = name;
    if (!platform::OpenPrinter(name, &printer_, nullptr))
      return "cannot open the printer \"" + name + "\": " + platform::SpoolErrorText(platform::GetLastError());
    const std::string documentName = platform::Utf16ToUtf8(document).value_or("image");
    platform::DocInfo1 doc{documentName.c_str(), nullptr, "RAW"};
    jobId_ = platform::StartDocPrinter(printer_, 1, &doc);
    if (jobId_ == 0)
      return "the printer \"" + name + "\" takes no job: " + platform::SpoolErrorText(platform::GetLastError());
    documentOpen_ = true;
    return std::nullopt;
  }

  bool Write(std::span<const std::uint8_t> bytes) {
    if (failed_) return false;
    written_ += bytes.size();
    if (printer_) {
      std::uint32_t done = 0;
      failed_ = !platform::WritePrinter(printer_, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &done) ||
                done != bytes.size();
      if (failed_) error_ = "the printer \"" + printerName_ + "\" took no more: " +
                            platform::SpoolErrorText(platform::GetLastError());
    } else {
      failed_ = !file_.Write(bytes);
      if (failed_) error_ = "cannot write " + path_ + " (is the disk full?): " + file_.error().message();
    }
    return !failed_;
  }

  // Ends the output of a job that printed: the file renamed into place or
  // the document handed to the printer's port. Nothing, or why not.
  std::optional<std::string> Finish() {
    if (failed_) return error_;
    if (printer_) {
      documentOpen_ = false;
      if (!platform::EndDocPrinter(printer_))
        return "the printer \"" + printerName_ + "\" could not hand the job to its port: " +
               platform::SpoolErrorText(platform::GetLastError());
      return std::nullopt;
    }
    if (!file_.Commit()) return "cannot write " + path_ + ": " + file_.error().message();
    return std::nullopt;
  }

  std::uint64_t written() const { return written_; }
  std::uint32_t jobId() const { return jobId_; }

 private:
  std::string path_, printerName_, error_;
  platform::AtomicOutput file_;  // dropped unless Finish commits it
  platform::PrinterHandle printer_ = nullptr;
  bool documentOpen_ = false, failed_ = false;
  std::uint32_t jobId_ = 0;
  std::uint64_t written_ = 0;
};

int Print(Options& o) {
  // Everything is checked before anything is written.
  g_step = "preparing the driver's settings";
  if (const auto why = PreparePrivatePart(o)) return Failure(*why);
  std::string error;
  const auto platen = FindPlaten(o.job.platenCallbackId, o.platenName, &error);
  if (!platen) return Failure(error);
  const PlatenArea area{platen->width / 100.0, platen->height / 100.0, o.job.resolution.dpiX,
                        o.job.resolution.dpiY};
  if (area.widthInches <= 0 || area.heightInches <= 0 || area.widthInches > kMaxInches ||
      area.heightInches > kMaxInches)
    return Failure("platen " + std::to_string(o.job.platenCallbackId) + " has no usable size");
  g_step = "opening the image";
  const auto page = ImagePage::Open(o.image, area, o.placement, &error);
  if (!page) return Failure(error);
  g_step = "loading the driver's plug-in";
  auto loaded = LoadRenderPlugin(o.plugin, &error);
  if (!loaded) return Failure(error);

  const ImageFacts& f = page->facts();
  const Placement& at = page->placement();
  std::printf("image: %s, %d x %d pixels, %d-bit, %d band%s%s, %s x %s dpi%s\n", o.image.c_str(), f.width, f.height,
              f.bitsPerSample, f.bands, f.bands == 1 ? "" : "s", f.iccProfile ? ", ICC profile converted to sRGB" : "",
              Inches(f.dpiX).c_str(), Inches(f.dpiY).c_str(), f.resolutionStated ? "" : " (not stated: taken as 72)");
  if (!f.warning.empty()) std::fprintf(stderr, "px-print: warning: %s\n", f.warning.c_str());
  std::printf("platen: %u \"%s\", %s x %s in, %d x %d dots at %d x %d dpi\n", o.job.platenCallbackId, platen->name,
              Inches(area.widthInches).c_str(), Inches(area.heightInches).c_str(), at.pageWidth, at.pageHeight,
              area.dpiX, area.dpiY);
  std::printf("print: %s x %s in (%d x %d dots), top-left corner %s in from the platen's left, %s in from its top\n",
              Inches(at.widthInches).c_str(), Inches(at.heightInches).c_str(), at.pixelWidth, at.pixelHeight,
              Inches(at.leftInches).c_str(), Inches(at.topInches).c_str());
  if (at.outside)
    std::fprintf(stderr, "px-print: warning: the print lies wholly beyond the platen: nothing of it is printed\n");
  else if (at.cut)
    std::fprintf(stderr, "px-print: warning: the print reaches beyond the platen and is cut at its edge\n");
  if (o.copies > kMaxCopies)
    std::fprintf(stderr, "px-print: note: --copies %ld: the printer prints at most 999 copies; 999 are printed\n",
                 o.copies);

  g_step = "printing";
  PrintOutput output;
  const auto opened = o.printer.empty() ? output.OpenFile(o.spool) : output.OpenPrinter(o.printer, o.job.documentName);
  if (opened) return Failure(*opened);
  const SpoolSink sink = [&](std::span<const std::uint8_t> bytes) { return output.Write(bytes); };
  const auto trace = [&](const std::string& line) {
    if (o.trace) std::printf("%s\n", line.c_str());
  };
  PrintJobReport report;
  {
    // The driver reports a failure to the job companion; while the job
    // prints, px-print stands in for it and shows what it is told.
    CompanionListener companion(ShowDriverMessage);
    if (!companion.startError().empty())
      return Failure(std::string(kMemoryRanOut) + " while starting the job companion's stand-in: the system gave no "
                     "thread for it (" + companion.startError() + "); nothing was printed");
    // The next band is read from the image while the plug-in prints one.
    BandsAhead bands(*page, o.job.bandRows);
    report = RunPrintJob(*loaded, o.job, bands, sink, trace);
    if (companion.lostMessages() > 0)
      std::fprintf(stderr, "px-print: %.*s while showing a message of the driver\n",
                   static_cast<int>(kMemoryRanOut.size()), kMemoryRanOut.data());
  }
  if (!report.ok && IsNoMemoryCode(g_driverCode))
    return Failure("the job failed: " + std::string(kMemoryRanOut) + " while the driver printed (it reported code " +
                   std::to_string(g_driverCode.load()) + "): " + report.error);
  if (!report.ok) return Failure("the job failed: " + report.error);
  g_step = "finishing the output";
  if (const auto why = output.Finish()) return Failure(*why);
  if (o.printer.empty())
    std::printf("wrote: %s (%llu bytes, %d bands)\n", o.spool.c_str(),
                static_cast<unsigned long long>(output.written()), report.bands);
  else
    std::printf("printed: job %u on printer \"%s\" (%llu bytes, %d bands)\n", output.jobId(), o.printer.c_str(),
                static_cast<unsigned long long>(output.written()), report.bands);
  return kExitPrinted;
}

int Run(int argc, char** argv) {
  Options options;
  if (const auto code = ParseOptions(argc, argv, options)) return *code;
  if (!options.root.empty()) {
    // The plug-in finds the root as a spooler's plug-ins do: in the environment.
    const fs::path root = fs::absolute(options.root);
    setenv(platform::kSystemRootVariable, root.c_str(), 1);
    platform::SetSystemRoot(root);
  }
  if (options.settings) {
    g_step = "showing the driver's settings";
    return Settings(options);
  }
  if (options.install) {
    g_step = "installing the driver";
    return Install(options, argv[0]);
  }
  return Print(options);
}

}  // namespace

int main(int argc, char** argv) {
  // Memory that runs out where no step catches it: the output is dropped
  // on the way out (an unfinished file never takes the output's name, a
  // printer's job is cancelled) and the message names the step.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "px-print: %.*s while %s; nothing was written\n", static_cast<int>(kMemoryRanOut.size()),
                 kMemoryRanOut.data(), g_step);
  } catch (const std::system_error& e) {
    // A thread the system could not make: EAGAIN when its stack found no room.
    const std::string_view what =
        e.code() == std::errc::resource_unavailable_try_again ? kMemoryRanOut : "the system refused a request";
    std::fprintf(stderr, "px-print: %.*s while %s (%s); nothing was written\n", static_cast<int>(what.size()),
                 what.data(), g_step, e.what());
  }
  return kExitJobFailed;
}
