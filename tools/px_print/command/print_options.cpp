// px-print's command line: its help, its options and the checks between them.
#include "command/print_options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "command/print_data_file.h"
#include "engine_threads_setting.h"
#include "option_parser.h"
#include "platform/spooler/driver_folder.h"
#include "platform/text/text_encoding.h"

namespace pxprint {
namespace {

namespace fs = std::filesystem;

// Turns px-print's arguments into a PrintOptions in two steps. While the parser walks the
// arguments, the callback of each option with a value checks that value alone and stores it,
// answering with an empty string to accept or a message to refuse. CheckTogether then judges
// combinations and operands, which it can do only once all options have been read, and fills in
// the image, the output and the document name. Jobs that print also have the output file and the
// engine's thread variable looked at here, so a bad one ends as a usage error before printing
// starts.
constexpr const char* kTool = "px-print";
// Bounds the print size and, as a magnitude, both offsets: a width must lie above 0, while an
// offset may run from -1000 to 1000.
constexpr double kMaxInches = 1000.0;
// Counted in UTF-16 units, because it is compared with the converted text: a character outside the
// basic plane, such as an emoji, uses two of the 17.
constexpr std::size_t kMaxCommentChars = 17;
using engine::kEngineThreadsVariable;
using engine::kMaxEngineThreads;

// The ranges and defaults in this text are written by hand. Nothing ties them to the checks below,
// so a changed limit has to be changed here as well.
constexpr const char* kHelp =
    "usage: px-print [options] IMAGE OUTPUT.vlp\n"
    "       px-print [options] --printer NAME IMAGE\n"
    "       px-print --install-driver [FOLDER]\n"
    "       px-print --settings [--printer NAME]\n"
    "\n"
    "Prints IMAGE (PNG, JPEG, TIFF or WebP) through the printer driver's rendering\n"
    "plug-in as the universal printer driver does. The print data goes into\n"
    "OUTPUT.vlp, which is replaced only when the job has printed (an existing\n"
    "OUTPUT.vlp must be print data or empty: no other file is replaced), or into\n"
    "the spooler's printer NAME (see px-spool), a printer of the driver \"Quorvex\n"
    "PX-315\", which hands it to its port: a file-output port writes a print-data\n"
    "file, a device port sends it to the device behind it (px-sim-printer). The\n"
    "plug-in is loaded from the driver folder of the system root (PX315_SYSTEM_ROOT,\n"
    "or --root); --install-driver copies the driver's files there from FOLDER\n"
    "(default: the folder of px-print). PX315_ENGINE_THREADS, when set, is the\n"
    "engine's thread count, 1 to 8.\n"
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
    "  --contrast N       0 to 40 (default 5, as on the driver's page)\n"
    "  --saturation N     0 to 40 (default 5, as on the driver's page)\n"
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
    "                     --resolution and --platen replace the stored ones; a display\n"
    "                     is needed (with PX315_UI=headless the settings close at once)\n"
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
    "  --help, -h         this text\n"
    "  --                 ends the options, for an IMAGE whose name starts with '-'\n"
    "\n"
    "A failure of the job is shown as the driver shows it (for example\n"
    "\"Platen Size Error(-422)\"), followed by the code's name and meaning.\n"
    "\n"
    "Exit codes: 0 printed (--settings: the settings were shown), 1 the image, the\n"
    "driver or the job failed, or the settings could not be shown or stored (nothing is\n"
    "written then, and an existing OUTPUT.vlp stays as it was; when memory runs out,\n"
    "the message says so and names the step), 2 a bad command line (also an OUTPUT\n"
    "that is neither print data nor empty, or PX315_ENGINE_THREADS out of its range).\n"
    "Ctrl-C or SIGTERM cancels a job as a spooler does: nothing is written, and\n"
    "px-print ends by that signal.\n";

// A numeric setting of the driver's page: its option, range and field.
struct PageNumber {
  // Serves both as the name declared to the parser and as the start of the messages.
  const char* option;
  long low, high;
  // Narrows the range to multiples of 100, so that 200 to 400 leaves just 200, 300 and 400.
  bool onlyHundreds;
  // Completes two messages, the one for a missing value and the one for a refused value, so it
  // must read well after a colon.
  const char* accepted;
  // A pointer to member lets one callback fill whichever field the row names. The field is
  // optional, so a setting that was not given stays distinct from one given as 0.
  std::optional<long> PageSettings::*field;
};
// The callbacks keep references to these rows, so the table needs static storage. A further plain
// numeric setting takes a row here, a PageSettings field and a line of help, but no new callback.
constexpr PageNumber kPageNumbers[] = {
    {"--highlight", 200, 400, true, "the highlight level is 200, 300 or 400", &PageSettings::highlight},
    {"--mask-level", 1, 5, false, "the mask level is 1 to 5", &PageSettings::maskLevel},
    {"--choke", 0, 10, false, "the choke is 0 to 10 dots", &PageSettings::choke},
    {"--contrast", 0, 40, false, "the contrast is 0 to 40", &PageSettings::contrast},
    {"--saturation", 0, 40, false, "the saturation is 0 to 40", &PageSettings::saturation},
    {"--ink-volume", 0, 9, false, "the ink volume is 0 to 9", &PageSettings::inkVolume},
};

// "OPTION VALUE: why", the message of a value that does not fit.
std::string Refused(const char* option, const std::string& value, const std::string& why) {
  // For example, "--choke 11: the choke is 0 to 10 dots".
  return std::string(option) + " " + value + ": " + why;
}

// The options themselves; `positional` and the document name are left for
// the checks between them.
void DeclareOptions(cli::OptionParser& line, PrintOptions& o, std::optional<std::string>& document) {
  // The callbacks declared below hold references to `o` and `document` and run later, during
  // Parse, so both objects must outlive that call.
  line.OnUnknownOption([](const std::string& option) { return "unknown option " + option; });
  line.Flag("--settings", o.settings);
  line.Flag("--install-driver", o.install);
  line.Flag("--trace", o.trace);
  line.Flag("--fit", o.placement.fit);
  line.Flag("--colour-only|--color-only", o.page.colourOnly);
  line.Flag("--white-only", o.page.whiteOnly);
  line.Flag("--no-black", o.page.noBlack);
  line.Flag("--multi-pass", o.page.multiPass);
  line.Flag("--dither", o.page.dither);
  for (const PageNumber& number : kPageNumbers)
    line.Value(number.option, std::string(number.option) + " needs a value: " + number.accepted,
               [&o, &number](const std::string& v) {
                 const auto n = cli::IntegerIn(v, number.low, number.high);
                 // The missing number is tested first, so `*n` is read only when there is one.
                 // With --highlight 250 the range 200 to 400 is met, but 250 % 100 leaves 50 and
                 // the value is refused.
                 if (!n || (number.onlyHundreds && *n % 100 != 0)) return Refused(number.option, v, number.accepted);
                 o.page.*(number.field) = *n;
                 return std::string();
               });
  line.Value("--key-color|--key-colour", {}, [&o](const std::string& v) {
    // Takes three or four numbers under one shared range of 0 to 255; the tighter range of the
    // fourth, the tolerance, has to be checked separately.
    const auto key = cli::IntegerList(v, 3, 4, 0, 255);
    // 255,255,255,60 passes the list's range but is refused here, since 60 is above 51. The size
    // is tested before the fourth element is touched, because a list of three has none.
    if (!key || (key->size() == 4 && (*key)[3] < 1) || (key->size() == 4 && (*key)[3] > 51))
      return Refused("--key-color", v,
                     "give R,G,B with each 0 to 255, and a tolerance 1 to 51 as a fourth value if wanted");
    // Always stores four numbers: 255,0,0 becomes 255,0,0,50, so later code need not know whether
    // a tolerance was given.
    o.page.keyColour = std::array<long, 4>{(*key)[0], (*key)[1], (*key)[2], key->size() == 4 ? (*key)[3] : 50};
    return std::string();
  });
  line.Value("--comment", {}, [&o](const std::string& v) {
    const auto wide = platform::Utf8ToUtf16(v);
    // Text that cannot be converted and text that is too long share one message. The conversion
    // result is tested first, as there is no length to read without it.
    if (!wide || wide->size() > kMaxCommentChars)
      return std::string("--comment: the job comment is text of at most 17 characters");
    o.page.comment = *wide;
    return std::string();
  });
  line.Value("--printer", {}, [&o](const std::string& v) {
    // An empty name must not get through: CheckTogether takes an empty `printer` to mean that the
    // option was not given, and would then ask for an output file.
    if (v.empty()) return std::string("--printer needs the name of a printer (px-spool printers lists them)");
    // The conversion serves only as a check; the name is stored in the UTF-8 form it came in.
    if (!platform::Utf8ToUtf16(v)) return std::string("--printer: the printer's name is not UTF-8 text");
    o.printer = v;
    return std::string();
  });
  line.Value("--resolution", {}, [&o](const std::string& v) {
    // Compares the text itself, not the numbers in it, so "600X600" or "0600x600" is refused
    // although the numbers match.
    for (const PrintResolution& r : kPrintResolutions)
      if (v == std::to_string(r.dpiX) + "x" + std::to_string(r.dpiY)) {
        o.job.resolution = r;
        // The value alone cannot tell a 600x600 that was asked for from the default. The
        // difference matters because a given resolution replaces the one in the stored settings.
        o.resolutionGiven = true;
        return std::string();
      }
    return Refused("--resolution", v, "not one of the printer's resolutions");
  });
  line.Value("--platen", {}, [&o](const std::string& v) {
    o.platenGiven = true;
    if (v.empty()) return std::string("--platen needs a platen's identifier (200 and above) or name");
    // One character that is not a digit makes the value a name: "Standard 14x16" is kept as a
    // name, "200" goes on as an identifier, and "150" is refused as too low rather than tried as a
    // name.
    if (v.find_first_not_of("0123456789") != std::string::npos) {
      o.platenName = v;
      return std::string();
    }
    // The upper bound keeps the number within what the cast to 32 bits below can hold.
    const auto id = cli::IntegerIn(v, 200, 0x7FFFFFFF);
    if (!id) return Refused("--platen", v, "a platen identifier is a number from 200");
    o.job.platenCallbackId = static_cast<std::uint32_t>(*id);
    return std::string();
  });
  // Each callback captures `option` by value, since the loop variable is gone by the time the
  // callback runs; the literal it points to lives on.
  for (const char* option : {"--width", "--height"})
    line.Value(option, {}, [&o, option](const std::string& v) {
      const auto inches = cli::Number(v);
      // Exactly 1000 is accepted and 0 is not.
      if (!inches || *inches <= 0 || *inches > kMaxInches)
        return Refused(option, v, "not a size in inches (above 0, at most 1000)");
      (std::string_view(option) == "--width" ? o.placement.widthInches : o.placement.heightInches) = *inches;
      return std::string();
    });
  line.Value("--offset", {}, [&o](const std::string& v) {
    const std::size_t comma = v.find(',');
    // Without a comma both numbers stay empty and the refusal below covers them. The test is
    // needed for Y too: npos + 1 wraps to 0, so the whole text would be read as Y.
    const auto x = comma == std::string::npos ? std::nullopt : cli::Number(v.substr(0, comma));
    const auto y = comma == std::string::npos ? std::nullopt : cli::Number(v.substr(comma + 1));
    // The magnitude is compared, so a negative offset, which starts the print left of or above the
    // platen's corner, is allowed.
    if (!x || !y || std::fabs(*x) > kMaxInches || std::fabs(*y) > kMaxInches)
      return Refused("--offset", v, "not X,Y in inches");
    o.placement.leftInches = *x;
    o.placement.topInches = *y;
    return std::string();
  });
  line.Value("--copies", {}, [&o](const std::string& v) {
    // Counts above kMaxCopies are accepted on purpose and lowered below, as the help promises.
    const auto n = cli::IntegerIn(v, 1, 0x7FFFFFFF);
    if (!n) return Refused("--copies", v, "a count from 1 to 999");
    o.copies = *n;
    // For --copies 1500, `copies` keeps 1500 as the user's wish while the job gets 999. The
    // minimum also makes the narrowing cast lossless.
    o.job.copies = static_cast<std::int32_t>(std::min(*n, kMaxCopies));
    return std::string();
  });
  line.Value("--document", {}, [&document](const std::string& v) {
    // Kept outside PrintOptions until the operands are known, because the default is the image's
    // file name. Being optional, it tells --document with an empty name from no --document.
    document = v;
    return std::string();
  });
  line.Value("--root", {}, [&o](const std::string& v) {
    // An empty root is what PrintOptions holds when the option is absent, so an empty value could
    // not be told from no option.
    if (v.empty()) return std::string("--root needs a folder");
    o.root = v;
    return std::string();
  });
  line.Value("--devmode", {}, [&o](const std::string& v) {
    o.devmodeFile = v;
    return std::string();
  });
  line.Value("--plugin", {}, [&o](const std::string& v) {
    // The colon is refused along with both kinds of slash, so a drive prefix as in "C:x.dll" does
    // not pass as a file name either.
    if (v.empty() || v.find_first_of("/\\:") != std::string::npos)
      return Refused("--plugin", v, "give a file name of the driver folder " + platform::PrinterDriverFolder() +
                                        ", not a path");
    o.plugin = v;
    return std::string();
  });
  line.Value("--band-height", {}, [&o](const std::string& v) {
    const auto n = cli::IntegerIn(v, 1, 4096);
    if (!n) return Refused("--band-height", v, "not a row count from 1 to 4096");
    o.job.bandRows = static_cast<std::int32_t>(*n);
    return std::string();
  });
}

// The engine's thread count from the environment, checked before a job:
// the engine itself takes anything it cannot use for one thread per
// processor, and a number above its most for its most, without a word.
std::optional<std::string> EngineThreadsError() {
  const char* text = std::getenv(kEngineThreadsVariable);
  // A variable set to nothing counts as unset. The null test must come first, since getenv gives
  // null for an unset variable and the later tests read the text.
  if (!text || !*text || cli::IntegerIn(text, 1, kMaxEngineThreads)) return std::nullopt;
  return std::string(kEngineThreadsVariable) + "=" + text + ": the engine's thread count is a number from 1 to " +
         std::to_string(kMaxEngineThreads) + " (unset the variable for one thread per processor)";
}

// The checks between the options and the operands: a usage error's
// message, or nothing.
std::optional<std::string> CheckTogether(PrintOptions& o, const std::vector<std::string>& positional,
                                         const std::optional<std::string>& document) {
  // The settings and install modes return before the rules for printing, so neither the page
  // options nor the thread variable are judged for them, and `image`, `spool` and the document
  // name stay unset.
  if (o.settings) {
    if (o.install) return "--settings and --install-driver are separate steps: run them one after the other";
    if (!positional.empty())
      return "--settings takes no image or output: it opens the settings of the printer (--printer NAME)";
    return std::nullopt;
  }
  if (o.install) {
    if (positional.size() > 1) return "--install-driver takes at most one folder";
    // Left empty when no folder is named, which stands for the default, the folder of px-print.
    o.installFrom = positional.empty() ? std::string() : positional[0];
    return std::nullopt;
  }
  // These two tests fix the operand count, two for a file and one for a printer. The indexing of
  // `positional` further down relies on them.
  if (o.printer.empty() && positional.size() != 2) return "give the image and the output file";
  if (!o.printer.empty() && positional.size() != 1)
    return "with --printer, give the image only: the printer's port decides where the print goes";
  if (o.page.whiteOnly && o.page.colourOnly)
    return "--white-only and --colour-only exclude each other: White Only prints the white alone";
  if (o.page.dither && !o.page.colourOnly) return "--dither: the printer dithers colour-only jobs only; add --colour-only";
  // Tests whether the option was given, not its value, so --ink-volume 0 without --colour-only is
  // refused as well.
  if (o.page.inkVolume && !o.page.colourOnly)
    return "--ink-volume " + std::to_string(*o.page.inkVolume) +
           ": with white the driver prints at the white's own ink volume; add --colour-only to set it";
  if (o.placement.widthInches && o.placement.heightInches)
    return "give --width or --height, not both: the other follows the image's proportions";
  if (o.placement.fit && (o.placement.widthInches || o.placement.heightInches))
    return "--fit chooses the size itself: leave out --width and --height";
  o.image = positional[0];
  if (o.printer.empty()) {
    o.spool = positional[1];
    // Comes before NotReplaceable, which would refuse an image merely as something other than
    // print data and not say that both operands name one file.
    if (cli::SameFile(o.image, o.spool))
      return "the image and the output are the same file: the print would replace the image";
    // Only the bare "-" is caught; "./-" differs as text and goes through as an ordinary file
    // name.
    if (o.spool == "-")
      return "OUTPUT -: px-print writes print data into a file, not to standard output; give a file name "
             "(./- for a file named \"-\")";
    // Reads at most the head of an existing output and writes nothing. An absent, empty or
    // print-data file gives no reason and lets the job go on.
    if (const auto why = NotReplaceable(o.spool))
      return "OUTPUT " + o.spool + ": " + *why + "; px-print replaces only an earlier print (give another name, "
             "or remove the file first)";
  }
  if (const auto why = EngineThreadsError()) return why;
  // For pics/logo.png the default name is logo.png, without the folder.
  const std::string name = document ? *document : fs::path(o.image).filename().string();
  // Applies to the default as well: file names on Linux may hold bytes that are not UTF-8, and
  // such an image prints only when --document gives it a valid name.
  const auto wide = platform::Utf8ToUtf16(name);
  if (!wide) return "the document name is not UTF-8 text";
  o.job.documentName = *wide;
  return std::nullopt;
}

}  // namespace

// When a code is returned, `options` may be partly filled, because callbacks store values as they
// go; it is complete only when nothing is returned.
std::optional<int> ReadPrintOptions(int argc, char** argv, PrintOptions& options) {
  cli::OptionParser line(kTool, kHelp, kExitUsage);
  std::optional<std::string> document;
  DeclareOptions(line, options, document);
  std::vector<std::string> positional;
  // A code here means that the help or an error has already been shown, so the checks between
  // options are skipped and no second message follows.
  if (const auto code = line.Parse(argc, argv, positional)) return code;
  if (const auto why = CheckTogether(options, positional, document)) return line.Error(*why);
  return std::nullopt;
}

}  // namespace pxprint
