// px-print: the stand-in of the universal printer driver and of an
// application that prints. It reads an image file, places it on the chosen
// platen and prints it through the rendering plug-in of the driver folder,
// running the call sequence of a print job; the spool goes to a file.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver_common/platen_table.h"
#include "driver_common/private_devmode.h"
#include "host/driver_install.h"
#include "host/plugin_loader.h"
#include "host/print_job.h"
#include "image/image_page.h"
#include "platform/driver_folder.h"
#include "platform/file_handle.h"
#include "platform/files.h"
#include "platform/system_root.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;
using namespace pxprint;

// Exit codes.
constexpr int kExitPrinted = 0;
constexpr int kExitJobFailed = 1;  // the image, the driver or the job failed
constexpr int kExitUsage = 2;      // a bad command line

constexpr double kMaxInches = 1000.0;
constexpr std::size_t kMaxStoredPartBytes = 64 * 1024;

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: px-print [options] IMAGE SPOOL-FILE\n"
               "       px-print --install-driver [FOLDER]\n"
               "\n"
               "Prints IMAGE (PNG, JPEG, TIFF or WebP) through the printer driver's rendering\n"
               "plug-in as the universal printer driver does, and writes the job's spool to\n"
               "SPOOL-FILE. The plug-in is loaded from the driver folder of the system root\n"
               "(PX315_SYSTEM_ROOT, or --root); --install-driver copies the driver's files\n"
               "there from FOLDER (default: the folder of px-print).\n"
               "\n"
               "  --root DIR         the system root (default: PX315_SYSTEM_ROOT or\n"
               "                     ~/.local/share/px315/root)\n"
               "  --resolution XxY   device resolution: 600x600 (default), 600x450, 300x300,\n"
               "                     450x450, 600x300, 1200x600, 1200x300 or 1200x450\n"
               "  --platen ID        platen of the driver's platen table (default 200)\n"
               "  --width IN         print width in inches; the height follows the image\n"
               "  --height IN        print height in inches; the width follows the image\n"
               "  --fit              print as large as the platen allows\n"
               "                     (default: the image's own resolution, 72 dpi if it states none)\n"
               "  --offset X,Y       the print's top-left corner in inches from the platen's\n"
               "                     (default: centred)\n"
               "  --copies N         copies (default 1)\n"
               "  --document NAME    document name (default: the image's file name)\n"
               "  --devmode FILE     a stored private DEVMODE part of the driver, merged into\n"
               "                     the job's settings\n"
               "  --plugin FILE      the plug-in's file in the driver folder (default K315Uni.dll)\n"
               "  --band-height N    rows per band (default 128)\n"
               "  --trace            show every call to the plug-in and its answer\n"
               "  --help             this text\n"
               "\n"
               "Exit codes: 0 printed, 1 the image, the driver or the job failed,\n"
               "2 a bad command line.\n");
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

struct Options {
  std::string image, spool;
  PrintJobSettings job;
  PlacementRequest placement;
  std::string plugin = "K315Uni.dll";
  std::optional<std::string> devmodeFile;
  bool trace = false;
  bool install = false;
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
    } else if (arg == "--install-driver") {
      o.install = true;
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--fit") {
      o.placement.fit = true;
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
      } else if (arg == "--platen") {
        const auto id = ParseInteger(v, 200, 0x7FFFFFFF);
        if (!id) return UsageError("--platen " + std::string(v) + ": a platen identifier is a number from 200");
        o.job.platenCallbackId = static_cast<std::uint32_t>(*id);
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
        const auto n = ParseInteger(v, 0, 9999);
        if (!n) return UsageError("--copies " + std::string(v) + ": not a count from 0 to 9999");
        o.job.copies = static_cast<std::int32_t>(*n);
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
  if (o.install) {
    if (positional.size() > 1) return UsageError("--install-driver takes at most one folder");
    o.installFrom = positional.empty() ? std::string() : positional[0];
    return std::nullopt;
  }
  if (positional.size() != 2) return UsageError("give the image and the spool file");
  if (o.placement.widthInches && o.placement.heightInches)
    return UsageError("give --width or --height, not both: the other follows the image's proportions");
  if (o.placement.fit && (o.placement.widthInches || o.placement.heightInches))
    return UsageError("--fit chooses the size itself: leave out --width and --height");
  o.image = positional[0];
  o.spool = positional[1];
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

// The platen of the driver's table that the job names.
std::optional<driver::PlatenEntry> FindPlaten(std::uint32_t id, std::string* error) {
  const std::string path = platform::PrinterDriverFolder() + "\\" + driver::kPlatenTableFile;
  const auto file = platform::ReadWholeFile(path, driver::kMaxPlatenTableBytes);
  driver::PlatenTable table;
  if (!file || driver::ParsePlatenTable(*file, table) != 0) {
    *error = "the driver's platen table " + path + " is missing or unusable (is the driver installed?)";
    return std::nullopt;
  }
  std::string known;
  for (std::size_t i = 0; i < table.ids.size(); ++i) {
    if (table.ids[i] == static_cast<std::int32_t>(id)) return table.entries[i];
    known += (known.empty() ? "" : ", ") + std::to_string(table.ids[i]) + " \"" + table.entries[i].name + "\"";
  }
  *error = "platen " + std::to_string(id) + " is not in the driver's platen table (" + known + ")";
  return std::nullopt;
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

int Print(Options& o) {
  // Everything is checked before the spool file is written.
  if (o.devmodeFile) {
    const auto stored = platform::ReadWholeFile(*o.devmodeFile, kMaxStoredPartBytes);
    if (!stored) return Failure("cannot read " + *o.devmodeFile + " (a stored private part has at most 64 KB)");
    if (const auto why = CheckStoredPrivatePart(*stored, driver::kPrivateDevmodeSize))
      return Failure(*o.devmodeFile + ": " + *why);
    o.job.storedPrivatePart = *stored;
  }
  std::string error;
  const auto platen = FindPlaten(o.job.platenCallbackId, &error);
  if (!platen) return Failure(error);
  const PlatenArea area{platen->width / 100.0, platen->height / 100.0, o.job.resolution.dpiX,
                        o.job.resolution.dpiY};
  if (area.widthInches <= 0 || area.heightInches <= 0 || area.widthInches > kMaxInches ||
      area.heightInches > kMaxInches)
    return Failure("platen " + std::to_string(o.job.platenCallbackId) + " has no usable size");
  const auto page = ImagePage::Open(o.image, area, o.placement, &error);
  if (!page) return Failure(error);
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

  // The spool is written beside its final name and takes that name only
  // when the job has printed.
  const std::string partial = o.spool + ".part";
  platform::FileHandle out(partial, platform::FileHandle::Mode::CreateAlways);
  if (!out.is_open()) return Failure("cannot create " + partial);
  bool writeFailed = false;
  const SpoolSink sink = [&](std::span<const std::uint8_t> bytes) {
    writeFailed = writeFailed || out.Write(bytes) != bytes.size();
    return !writeFailed;
  };
  const auto trace = [&](const std::string& line) {
    if (o.trace) std::printf("%s\n", line.c_str());
  };
  const PrintJobReport report = RunPrintJob(*loaded, o.job, *page, sink, trace);
  const bool flushed = out.Flush();
  out.Close();
  std::error_code ec;
  if (!report.ok || writeFailed || !flushed) {
    fs::remove(partial, ec);
    return Failure(!report.ok ? "the job failed: " + report.error : "cannot write " + partial);
  }
  fs::rename(partial, o.spool, ec);
  if (ec) {
    fs::remove(partial, ec);
    return Failure("cannot write " + o.spool);
  }
  std::printf("spool: %s, %d bands\n", o.spool.c_str(), report.bands);
  return kExitPrinted;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const auto code = ParseOptions(argc, argv, options)) return *code;
  if (!options.root.empty()) {
    // The plug-in finds the root as a spooler's plug-ins do: in the environment.
    const fs::path root = fs::absolute(options.root);
    setenv(platform::kSystemRootVariable, root.c_str(), 1);
    platform::SetSystemRoot(root);
  }
  return options.install ? Install(options, argv[0]) : Print(options);
}
