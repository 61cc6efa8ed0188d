// px-vlp-check: loads a print-data file as the viewer does and prints the
// result with its message, the job's settings texts, the dot totals with
// the dots the rows carry, and the density sums, one "key: value" line each;
// on request it writes the preview as the viewer draws it into a PNG file.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "dot_totals.h"
#include "open_failure.h"
#include "option_parser.h"
#include "preview_png.h"
#include "viewer/vlp_file.h"
#include "vlp_report.h"
#include "viewer/viewer_strings.h"

namespace {

constexpr const char* kHelp =
    "usage: px-vlp-check [--highlight] [--plane N] [--strict]\n"
    "                    [--preview OUT.png [--garment R,G,B] [--show-white]] FILE\n"
    "Checks a print-data file as the viewer loads it and prints one \"key: value\"\n"
    "line per item: the result and its message, the job's settings, the stored\n"
    "dot totals, the dots the raster rows carry and the density sums.\n"
    "The stored white total counts each dot of a single-level white or highlight\n"
    "row four times and each dot of a multi-level white once.\n"
    "\n"
    "  --highlight        show the highlight layer instead of the first white layer\n"
    "  --plane N          bit-plane 0..3 of a multi-level white layer (default 0)\n"
    "  --strict           fail when the stored dot totals disagree with the rows\n"
    "  --preview OUT.png  also write the preview as the viewer draws it (one pixel\n"
    "                     per 8 x 8 dots of the platen) into OUT.png\n"
    "  --garment R,G,B    garment colour behind a job with white, 0..255 each\n"
    "                     (default: the job's key colour if it has one, else black;\n"
    "                     jobs without white are drawn on white)\n"
    "  --show-white       draw the white under-base alone (\"Show White Image\")\n"
    "  --help             this text\n"
    "  --                 ends the options, for a FILE whose name starts with '-'\n"
    "\n"
    "exit status:\n"
    "  0  the file is valid print data (and the preview asked for is written)\n"
    "  1  the file cannot be opened or is not valid print data (see the\n"
    "     \"message\" and \"detail\" lines)\n"
    "  2  the command line is wrong\n"
    "  3  the preview cannot be written (nothing to draw, or the file cannot be\n"
    "     written; OUT.png is then left as it was)\n"
    "  4  with --strict: the stored dot totals disagree with the dots of the\n"
    "     rows (see the \"dot_totals\" line)\n";

constexpr int kPreviewFailed = 3;
constexpr int kDotTotalsDisagree = 4;

struct Options {
  int showHighlight = 0;
  int plane = 0;
  bool strict = false;
  std::string path;
  std::optional<std::string> previewPath;
  bool garmentGiven = false;
  std::uint32_t garment = 0;  // COLORREF: red in the low byte
  int showWhite = 0;
};

// Reads the command line into `options`: nothing, or the exit code once
// the help or a usage error is shown.
std::optional<int> ReadOptions(int argc, char** argv, Options& options) {
  cli::OptionParser line("px-vlp-check", kHelp);
  line.Flag("--highlight", [&options] { options.showHighlight = 1; });
  line.Flag("--strict", options.strict);
  line.Flag("--show-white", [&options] { options.showWhite = 1; });
  line.Value("--plane", "--plane needs a bit-plane number 0..3", [&options](const std::string& v) {
    const auto plane = cli::IntegerIn(v, 0, 3);
    if (!plane || v.size() != 1) return "--plane takes 0..3, not " + cli::Quoted(v);
    options.plane = static_cast<int>(*plane);
    return std::string();
  });
  line.Value("--preview", "--preview needs an output file", [&options](const std::string& v) {
    if (v.empty()) return std::string("--preview needs an output file");
    options.previewPath = v;
    return std::string();
  });
  line.Value("--garment", "--garment needs a colour R,G,B with each part 0..255", [&options](const std::string& v) {
    const auto rgb = cli::IntegerList(v, 3, 3, 0, 255);
    if (!rgb) return std::string("--garment needs a colour R,G,B with each part 0..255");
    // COLORREF: red in the low byte.
    options.garment = static_cast<std::uint32_t>((*rgb)[0] | ((*rgb)[1] << 8) | ((*rgb)[2] << 16));
    options.garmentGiven = true;
    return std::string();
  });
  if (const auto code = line.ParseOne(argc, argv, "FILE", options.path)) return code;
  if (options.previewPath && cli::SameFile(*options.previewPath, options.path))
    return line.Error("--preview " + *options.previewPath +
                      ": that is FILE itself; the preview would replace the print data it checks");
  if (!options.previewPath && (options.garmentGiven || options.showWhite))
    return line.Error(options.garmentGiven ? "--garment needs --preview" : "--show-white needs --preview");
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const auto code = ReadOptions(argc, argv, options)) return *code;
  // The checker reports the viewer's texts, from its tables beside the program.
  viewer::UseStringTablesBesideProgram();
  const char* path = options.path.c_str();

  viewer::CVlpFile file(options.path);
  file.SetShowHighlight(options.showHighlight);
  std::string detail;
  // As the viewer opens a new file: black behind a job with white, or the
  // job's key colour, unless a garment colour is chosen.
  std::uint32_t background = options.garmentGiven ? options.garment : 0;
  const int code = file.LoadFile(&detail, options.plane, &background, options.showWhite,
                                 options.garmentGiven ? 0 : 1);
  if (code == viewer::kVlpOpenFailed) detail = vlp_check::OpenFailureReason(options.path);
  std::optional<vlp_check::DotTotals> totals;
  if (code == 0) totals = vlp_check::CheckDotTotals(file, options.showHighlight, options.plane);
  std::fputs(vlp_check::FormatReport(file, code, detail, totals ? &*totals : nullptr).c_str(), stdout);

  if (code != 0) {
    std::fprintf(stderr, "px-vlp-check: %s: %s (%s)\n", path, vlp_check::ResultMessage(code).c_str(), detail.c_str());
    if (options.previewPath) std::fprintf(stderr, "px-vlp-check: the file does not load; no preview written\n");
    return 1;
  }
  if (options.previewPath) {
    std::string error;
    if (!vlp_check::WritePreviewPng(file, *options.previewPath, &error)) {
      std::fprintf(stderr, "px-vlp-check: no preview written: %s\n", error.c_str());
      return kPreviewFailed;
    }
  }
  if (!totals->agree) {
    std::fprintf(stderr, "px-vlp-check: %s: the stored dot totals disagree with the dots of the rows\n", path);
    if (options.strict) return kDotTotalsDisagree;
  }
  return 0;
}
