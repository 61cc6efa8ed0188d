// px-vlp-check: loads a print-data file as the viewer does and prints the
// result code with its message, the job's settings texts, the dot totals and
// the density sums, one "key: value" line each; on request it writes the
// preview as the viewer draws it into a PNG file.
//
// Exit status: 0 when the file loads with code 0 (and the preview asked for
// is written), 1 when it does not load, 2 for a usage error, 3 when the
// preview cannot be written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "preview_png.h"
#include "viewer/vlp_file.h"
#include "vlp_report.h"

namespace {

constexpr char kUsage[] =
    "usage: %s [--highlight] [--plane 0..3] [--preview OUT.png [--garment R,G,B] [--show-white]] FILE\n";

constexpr char kHelp[] =
    "Loads a print-data file as the viewer does and prints the result, the job's\n"
    "settings, the dot totals and the density sums, one \"key: value\" line each.\n"
    "\n"
    "  --highlight        show the highlight layer instead of the first white layer\n"
    "  --plane N          bit-plane 0..3 of a multi-level white layer (default 0)\n"
    "  --preview OUT.png  also write the preview as the viewer draws it (one pixel\n"
    "                     per 8 x 8 dots of the platen) into OUT.png\n"
    "  --garment R,G,B    garment colour behind a job with white, 0..255 each\n"
    "                     (default: the job's key colour if it has one, else black;\n"
    "                     jobs without white are drawn on white)\n"
    "  --show-white       draw the white under-base alone (\"Show White Image\")\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 the file loads (and the preview is written), 1 the file does\n"
    "not load (the result line gives the code and message), 2 a usage error,\n"
    "3 the preview cannot be written (nothing to draw, or the file cannot be\n"
    "written; OUT.png is then left as it was).\n";

struct Options {
  int showHighlight = 0;
  int plane = 0;
  const char* path = nullptr;
  const char* previewPath = nullptr;
  bool garmentGiven = false;
  std::uint32_t garment = 0;  // COLORREF: red in the low byte
  int showWhite = 0;
};

// Parses "R,G,B" with each part a whole number 0..255.
bool ParseColour(const char* text, std::uint32_t* colour) {
  std::uint32_t value = 0;
  const char* p = text;
  for (int channel = 0; channel < 3; ++channel) {
    if (*p < '0' || *p > '9') return false;
    char* end = nullptr;
    const long part = std::strtol(p, &end, 10);
    if (part < 0 || part > 255 || end - p > 3) return false;
    value |= static_cast<std::uint32_t>(part) << (8 * channel);
    p = end;
    if (channel < 2 && *p++ != ',') return false;
  }
  if (*p != '\0') return false;
  *colour = value;
  return true;
}

// Fills `options`; on a usage error names the option in `problem`.
bool ParseOptions(int argc, char** argv, Options* options, std::string* problem) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (std::strcmp(arg, "--highlight") == 0) {
      options->showHighlight = 1;
    } else if (std::strcmp(arg, "--plane") == 0) {
      const char* text = value();
      char* end = nullptr;
      const long plane = text ? std::strtol(text, &end, 10) : -1;
      if (!text || *text == '\0' || *end != '\0' || plane < 0 || plane > 3) {
        *problem = "--plane needs a bit-plane 0..3";
        return false;
      }
      options->plane = static_cast<int>(plane);
    } else if (std::strcmp(arg, "--preview") == 0) {
      options->previewPath = value();
      if (!options->previewPath || options->previewPath[0] == '\0') {
        *problem = "--preview needs an output file";
        return false;
      }
    } else if (std::strcmp(arg, "--garment") == 0) {
      const char* text = value();
      if (!text || !ParseColour(text, &options->garment)) {
        *problem = "--garment needs a colour R,G,B with each part 0..255";
        return false;
      }
      options->garmentGiven = true;
    } else if (std::strcmp(arg, "--show-white") == 0) {
      options->showWhite = 1;
    } else if (arg[0] == '-') {
      *problem = std::string("unknown option ") + arg;
      return false;
    } else if (options->path) {
      *problem = std::string("more than one file: ") + arg;
      return false;
    } else {
      options->path = arg;
    }
  }
  if (!options->path) {
    *problem = "no print-data file given";
    return false;
  }
  if (!options->previewPath && (options->garmentGiven || options->showWhite)) {
    *problem = options->garmentGiven ? "--garment needs --preview" : "--show-white needs --preview";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(kUsage, argv[0]);
      std::fputs(kHelp, stdout);
      return 0;
    }
  Options options;
  std::string problem;
  if (!ParseOptions(argc, argv, &options, &problem)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], problem.c_str());
    std::fprintf(stderr, kUsage, argv[0]);
    return 2;
  }
  viewer::CVlpFile file(options.path);
  file.SetShowHighlight(options.showHighlight);
  std::string detail;
  // As the viewer opens a new file: black behind a job with white, or the
  // job's key colour, unless a garment colour is chosen.
  std::uint32_t background = options.garmentGiven ? options.garment : 0;
  const int code = file.LoadFile(&detail, options.plane, &background, options.showWhite,
                                 options.garmentGiven ? 0 : 1);
  std::fputs(vlp_check::FormatReport(file, code, detail).c_str(), stdout);
  if (code != 0) {
    if (options.previewPath) std::fprintf(stderr, "%s: the file does not load; no preview written\n", argv[0]);
    return 1;
  }
  if (options.previewPath) {
    std::string error;
    if (!vlp_check::WritePreviewPng(file, options.previewPath, &error)) {
      std::fprintf(stderr, "%s: no preview written: %s\n", argv[0], error.c_str());
      return 3;
    }
  }
  return 0;
}
