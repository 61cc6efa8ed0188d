// px-print-image: prints an image file (PNG or binary PPM) into a
// print-data file through the engine's four entries, filling the two
// parameter blocks from options as the rendering plug-in does. Each entry's
// result is printed with its code's name and meaning.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "default_blocks.h"
#include "engine_codes/entry_codes.h"
#include "page_printer.h"
#include "platform/files.h"
#include "rgb_image.h"
#include "spool_capture.h"

namespace {

// Writes to stderr and returns nothing, so each caller picks the exit code itself through a comma
// expression: 0 for --help, 2 for a bad command line.
void Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [options] IMAGE OUTPUT.vlp\n"
               "  --colour-only          no white layer (default: colour on a white under-base)\n"
               "  --white-only           White Only\n"
               "  --no-black             colour and white without black ink\n"
               "  --highlight N          highlight level 200, 300 or 400\n"
               "  --multi-level          five-level white\n"
               "  --key-color R,G,B[,T]  key (transparent) colour with tolerance T (default 50)\n"
               "  --contrast N           contrast (Improve) level 0..40 (default 0)\n"
               "  --saturation N         saturation (Chroma) level 0..40 (default 0)\n"
               "  --choke X[,Y]          choke widths in pixels (default 2,2)\n"
               "  --choke-any            choke the white everywhere, not only under colour\n"
               "  --mask-level N         under-base level 1..5 (default 3)\n"
               "  --resolution X,Y       resolution indexes: 0 600, 1 450, 2 300, 3 1200 dpi (default 0,0)\n"
               "  --compression N        0 none, 1 run-length, 2 zlib (default 1)\n"
               "  --head-move N          0 full width, 1 printed bytes only (default 1)\n"
               "  --multi-pass           colour in overlapping passes\n"
               "  --dither               ordered dither instead of error diffusion\n"
               "  --ink-volume N         0..9 (default 0)\n"
               "  --copies N             (default 1)\n"
               "  --platen W,H[,X,Y]     platen in 1/100 inch (default 1400,1600,0,0)\n"
               "  --platen-name NAME     (default \"Standard 14x16\")\n"
               "  --comment TEXT         job comment, at most 17 characters\n"
               "  --document NAME        document name (default: the image file name)\n"
               "  --band-height N        rows per band (default 64)\n",
               program);
}

// Parses "a[,b[,c[,d]]]" into up to four integers; the count read, or -1.
int ParseInts(const char* text, int* values, int most) {
  // Numbers are stored as they are read, so a refused text may already have changed part of
  // `values`; callers must check the result before using them. With `most` 2, "3" gives 1, "3,4"
  // gives 2, and "3,", "3,x" and "3,4,5" give -1.
  int count = 0;
  const char* p = text;
  while (count < most) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // strtol leaves `end` at `p` when it finds no digits, which catches an empty text and a
    // trailing comma.
    if (end == p) return -1;
    values[count++] = static_cast<int>(v);
    if (*end == 0) return count;
    if (*end != ',') return -1;
    p = end + 1;
  }
  // Reached when a comma follows the last number allowed: too many values are an error rather than
  // cut off.
  return -1;
}

// Fills a fixed-size field: the rest is zeroed, a longer text is cut at `size`. A text of `size`
// bytes or more leaves no ending zero inside the field, so a caller that needs one passes a
// smaller size.
void CopyText(char* field, std::size_t size, std::string_view text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size));
}

}  // namespace

// Options go straight into the job and settings blocks, except those for the white layer, the band
// height and the document name, which depend on each other or on the image path and are settled
// after the loop. Exit codes: 2 for a bad command line, 1 when reading, printing or writing fails,
// 0 otherwise.
int main(int argc, char** argv) {
  ImgProcessJob job = engine::testing::DefaultJob();
  ImgProcessSettings settings = engine::testing::DefaultSettings();
  bool white = true, whiteOnly = false, noBlack = false, chokeAny = false, documentGiven = false;
  int choke[2] = {2, 2}, maskLevel = 3, highlight = 0, multiLevel = 0;
  std::int32_t bandHeight = 64;

  int i = 1;
  // Takes the option's value by moving `i` onto it, so the loop's own ++i then steps past it. The
  // value is taken as it stands, even if it begins with "--".
  auto next = [&](const char* option) -> const char* {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", option);
      std::exit(2);
    }
    return argv[++i];
  };
  // Options end at the first argument without a leading "--", so they must all come before IMAGE;
  // one placed after it is counted as a file name and fails the count check below.
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    const std::string_view o = argv[i];
    // Fresh zeros for each option: --platen with two numbers thereby sets both offsets to 0.
    int v[4] = {0, 0, 0, 0};
    if (o == "--help") return Usage(argv[0]), 0;
    if (o == "--colour-only") white = false;
    else if (o == "--white-only") whiteOnly = true;
    else if (o == "--no-black") noBlack = true;
    else if (o == "--highlight") highlight = std::atoi(next("--highlight"));
    else if (o == "--multi-level") multiLevel = 1;
    else if (o == "--key-color") {
      const int n = ParseInts(next("--key-color"), v, 4);
      if (n < 3) return Usage(argv[0]), 2;
      settings.keyColorOn = 1;
      // Red goes in the low byte, blue in the third: 255,128,0 becomes 0x0080FF. Each part keeps
      // its low 8 bits only, so 256 counts as 0.
      settings.keyColorRgb = static_cast<std::uint32_t>((v[0] & 0xFF) | (v[1] & 0xFF) << 8 | (v[2] & 0xFF) << 16);
      // Without a fourth number the tolerance stays as the default settings have it.
      if (n == 4) settings.keyColorRadius = v[3];
    } else if (o == "--contrast") settings.improveLevel = std::atoi(next("--contrast"));
    else if (o == "--saturation") settings.chromaLevel = std::atoi(next("--saturation"));
    else if (o == "--choke") {
      const int n = ParseInts(next("--choke"), choke, 2);
      if (n < 1) return Usage(argv[0]), 2;
      // One number serves both directions: "--choke 3" gives 3,3, where otherwise the preset 2
      // would remain for Y.
      if (n == 1) choke[1] = choke[0];
    } else if (o == "--choke-any") chokeAny = true;
    else if (o == "--mask-level") maskLevel = std::atoi(next("--mask-level"));
    else if (o == "--resolution") {
      if (ParseInts(next("--resolution"), v, 2) != 2) return Usage(argv[0]), 2;
      settings.xResolutionIndex = v[0];
      settings.yResolutionIndex = v[1];
    } else if (o == "--compression") job.compression = std::atoi(next("--compression"));
    else if (o == "--head-move") job.headMoveMode = std::atoi(next("--head-move"));
    else if (o == "--multi-pass") job.multiPass = 1;
    else if (o == "--dither") settings.halftoneType = 0;
    else if (o == "--ink-volume") settings.inkVolumeIndex = std::atoi(next("--ink-volume"));
    else if (o == "--copies") job.copies = std::atoi(next("--copies"));
    else if (o == "--platen") {
      const int n = ParseInts(next("--platen"), v, 4);
      // Three numbers are refused, since an X offset needs its Y.
      if (n != 2 && n != 4) return Usage(argv[0]), 2;
      job.platenWidth = v[0];
      job.platenHeight = v[1];
      job.platenOffsetX = v[2];
      job.platenOffsetY = v[3];
    } else if (o == "--platen-name") CopyText(job.platenName, sizeof job.platenName, next("--platen-name"));
    else if (o == "--comment") CopyText(job.jobComment, sizeof job.jobComment, next("--comment"));
    else if (o == "--document") {
      // One byte short of the field, so the copy leaves its last byte untouched.
      CopyText(job.documentName, sizeof job.documentName - 1, next("--document"));
      documentGiven = true;
    } else if (o == "--band-height") bandHeight = std::atoi(next("--band-height"));
    else return Usage(argv[0]), 2;
  }
  // atoi yields 0 for text that is no number, so such a band height is refused here too.
  if (argc - i != 2 || bandHeight <= 0) return Usage(argv[0]), 2;
  const std::string imagePath = argv[i], outputPath = argv[i + 1];
  // Waits until the options are read, as the image path is known only now; "photos/cat.png" gives
  // "cat.png".
  if (!documentGiven) {
    const std::size_t slash = imagePath.find_last_of('/');
    CopyText(job.documentName, sizeof job.documentName - 1,
             slash == std::string::npos ? imagePath : imagePath.substr(slash + 1));
  }

  // Mask level: curve level and white amount, as the plug-in's mask table.
  static constexpr int kCurveLevel[6] = {20, 0, 10, 20, 30, 40};
  // Both tables are indexed by the mask level itself; entry 0 equals entry 3 (curve 20, amount
  // 400), while level 1 gives 0 and 200.
  static constexpr int kWhiteAmount[6] = {400, 200, 300, 400, 400, 400};
  // --white-only wins over --colour-only. The choke, mask level, highlight and multi-level choices
  // take effect only in this branch.
  if (white || whiteOnly) {
    WhiteSettings& w = settings.white;
    w.whiteOn = 1;
    // White Only is tested first, so it also overrides --no-black.
    w.whiteInkMode = whiteOnly ? 3 : noBlack ? 1 : 2;
    w.whiteMultiLevel = multiLevel;
    w.chokeWidthX = whiteOnly ? 0 : choke[0];
    w.chokeWidthY = whiteOnly ? 0 : choke[1];
    w.chokeWithColor = chokeAny ? 0 : 1;
    // Guards the table lookups: a level outside 0..5 keeps the default curve and amount, though
    // the level itself is still stored below.
    if (maskLevel >= 0 && maskLevel <= 5) {
      w.whiteCurveLevel = kCurveLevel[maskLevel];
      w.whiteAmount = kWhiteAmount[maskLevel];
    }
    w.highlightLevel = highlight;
    w.maskLevel = maskLevel;
    settings.separationMode = (whiteOnly || noBlack) ? 2 : 3;
    // Replaces any --ink-volume given, wherever it stood on the command line.
    settings.inkVolumeIndex = 0;
  }

  std::string error;
  const auto image = engine::testing::ReadRgbImage(imagePath, &error);
  if (!image) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  engine::testing::SpoolCapture spool;
  spool.setKeepCallData(false);
  const auto result = engine::testing::PrintRgbPage(*image, job, settings, bandHeight, spool);
  auto describe = [](std::int32_t code) { return engine::DescribeEntryCode(engine::EntryFamily::kSession, code); };
  // Printed before the result is tested, so a failed job shows all four codes as well.
  std::printf("image: %s (%d x %d)\nopen: %s\nband: %s\nend page: %s\nclose: %s\n", imagePath.c_str(), image->width,
              image->height, describe(result.open).c_str(), describe(result.band).c_str(),
              describe(result.endPage).c_str(), describe(result.close).c_str());
  // A job the engine refused is not written: the file there stays as it was.
  if (!result.ok()) {
    std::fprintf(stderr, "the job failed; %s is not written\n", outputPath.c_str());
    return 1;
  }
  std::error_code writeError;
  if (!platform::WriteWholeFile(outputPath, spool.job(), writeError)) {
    std::fprintf(stderr, "cannot write %s: %s\n", outputPath.c_str(), writeError.message().c_str());
    return 1;
  }
  std::printf("wrote: %s (%zu bytes)\n", outputPath.c_str(), spool.job().size());
  return 0;
}
