// Checking a generated check pattern with the viewer's checker.
#include "patterns/check_pattern_check.h"

#include <string>

#include "viewer/vlp_file.h"
#include "viewer/vlp_reader.h"

namespace maint {
namespace {

// Feeds a generated job to the viewer's parser and collects the differences between what it read
// and what the design asked for. Both Compare overloads append to one string only on a mismatch,
// so several differences are reported together and an empty string means agreement. A parse
// failure returns at once, before any field is compared.
void Compare(std::string& out, const char* what, std::uint64_t got, std::uint64_t want) {
  if (got != want) out += std::string(what) + " " + std::to_string(got) + " instead of " + std::to_string(want) + "; ";
}

void Compare(std::string& out, const char* what, const std::string& got, const std::string& want) {
  if (got != want) out += std::string(what) + " \"" + got + "\" instead of \"" + want + "\"; ";
}

}  // namespace

std::string CheckPatternJob(const CheckPatternSpec& spec, const PatternImage& image,
                            std::span<const std::uint8_t> job) {
  viewer::CVlpFile file("");
  viewer::VlpReader reader(job);
  std::string text;
  std::uint32_t background = 0;
  const int code = file.ParseJob(reader, &background, &text, 0);
  if (code != 0) return "checker result " + std::to_string(code) + ": " + text;

  std::string out;
  const viewer::VlpJobFields& f = file.fields();
  Compare(out, "job comment", viewer::VisibleText(f.jobComment), spec.comment);
  Compare(out, "job name", viewer::VisibleText(f.jobName), spec.jobName);
  Compare(out, "platen name", viewer::VisibleText(f.platenName), spec.platenName);
  Compare(out, "media colour", viewer::VisibleText(f.mediaColorText), spec.mediaColor);
  // The resolution and the single copy are fixed for all patterns, so they are compared with
  // constants rather than with the spec.
  Compare(out, "x dpi", static_cast<std::uint64_t>(f.xDpi), 600);
  Compare(out, "y dpi", static_cast<std::uint64_t>(f.yDpi), 600);
  Compare(out, "copies", static_cast<std::uint64_t>(f.printCount), 1);

  // The checker's planes: C, M, Y, K, white.
  static constexpr int kImagePlaneOf[5] = {kPatternC, kPatternM, kPatternY, kPatternK, kPatternWhite};
  static constexpr const char* kNames[5] = {"C dots", "M dots", "Y dots", "K dots", "white dots"};
  std::uint64_t colorDots = 0;
  // `plane` counts in the checker's order, while kImagePlaneOf gives the image's plane for the
  // same ink. The names and the table must therefore keep the same order.
  for (int plane = 0; plane < 5; ++plane) {
    const std::uint64_t designed = image.DotCount(kImagePlaneOf[plane]);
    Compare(out, kNames[plane], viewer::DensitySum(file, plane), designed);
    // White, index 4, is left out here because its total is compared on its own. With 1000 white
    // dots in the image, the white record must hold 4000.
    if (plane < 4) colorDots += designed;
  }
  Compare(out, "colour dot total", f.colorDotTotal, colorDots);
  // A single-level white layer's record carries its total four times.
  Compare(out, "white dot total", f.whiteDotTotal, 4 * image.DotCount(kPatternWhite));
  return out;
}

}  // namespace maint
