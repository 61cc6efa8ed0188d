// The checker's report of one loaded print-data file.
#include "vlp_report.h"

#include <cstdint>
#include <cstdio>

#include "escaped_text.h"
#include "platform/machine/machine_facts.h"
#include "platform/text/text_encoding.h"
#include "viewer/viewer_strings.h"

namespace vlp_check {
namespace {

// Collects the report as one string in the order of the Add calls, which is therefore the order of
// the printed lines.
class Report {
 public:
  // Only the value is escaped, which keeps a line break in a job's text from starting a new report
  // line. Keys go out as they are, so they must not contain ": " or a line break.
  void Add(const char* key, const std::string& value) {
    out_ += key;
    out_ += ": ";
    out_ += cli::EscapedText(value);
    out_ += '\n';
  }
  void Add(const char* key, std::int64_t value) { Add(key, std::to_string(value)); }
  void Add(const char* key, std::uint64_t value) { Add(key, std::to_string(value)); }
  // Without this overload an int argument would be ambiguous between the two 64-bit ones. A 32-bit
  // unsigned value has no exact match either, so callers cast it first.
  void Add(const char* key, int value) { Add(key, static_cast<std::int64_t>(value)); }
  // Moves the text out, so it is to be called once, after the last Add.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// A text of the job as the console shows it: the job stores it in the
// machine's ANSI code page, the console reads UTF-8.
std::string JobText(const std::string& field) {
  // Goes through UTF-16: byte E9 in the Western page becomes U+00E9 and then the UTF-8 bytes C3
  // A9. If the UTF-16 text cannot be converted, the visible bytes are returned in the job's own
  // code page instead of being dropped.
  const std::u16string wide = platform::SystemAnsiToWide(viewer::VisibleText(field));
  return platform::Utf16ToUtf8(wide).value_or(viewer::VisibleText(field));
}

// What a user of the command line reads for each of the parser's messages
// (the dialog's texts ask to restart the PC and break into lines).
struct CommandLineMessage {
  int messageId;
  const char* text;
};
// Searched by message id before the viewer's string tables, so an entry here replaces the dialog's
// wording on the command line.
constexpr CommandLineMessage kMessages[] = {
    {viewer::kStrOpenFileError, "cannot open the file"},
    {viewer::kStrVlpFileEmpty, "the file is empty"},
    {viewer::kStrVlpDataError, "not valid print data"},
    {viewer::kStrInternalError, "internal error: no file name"},
};

}  // namespace

// Maps the code to a message id and the id to a text: -21 gives 532, which the table turns into
// "not valid print data".
std::string ResultMessage(int code) {
  const int messageId = viewer::GetErrorMessageId(code);
  if (messageId == 0) return {};
  for (const CommandLineMessage& m : kMessages)
    if (m.messageId == messageId) return m.text;
  // An id without an entry above falls back to the viewer's own text.
  return viewer::LangString(messageId);
}

std::string FormatReport(const viewer::CVlpFile& file, int code, const std::string& detail,
                         const DotTotals* totals) {
  // The same keys are written whether or not the job loaded, so a script can rely on finding each
  // of them. For a refused job the fields hold whatever the file object has at that point.
  const viewer::VlpJobFields& f = file.fields();
  const int messageId = viewer::GetErrorMessageId(code);
  Report r;
  r.Add("file", file.path());
  r.Add("result", code);
  r.Add("message_id", messageId);
  r.Add("message", ResultMessage(code));
  r.Add("detail", detail);
  r.Add("job_kind", f.jobKind);
  r.Add("ink_set", f.inkSetText);
  r.Add("white_only", f.whiteOnly);
  r.Add("x_dpi", f.xDpi);
  r.Add("y_dpi", f.yDpi);
  r.Add("platen_width_inch", static_cast<int>(f.platenWidthInch));
  r.Add("platen_height_inch", static_cast<int>(f.platenHeightInch));
  r.Add("preview_width", file.previewWidth());
  r.Add("preview_height", file.previewHeight());
  // These four texts are in the job's code page and need JobText; the other texts are added
  // without conversion.
  r.Add("platen_name", JobText(f.platenName));
  r.Add("job_name", JobText(f.jobName));
  r.Add("job_comment", JobText(f.jobComment));
  r.Add("media_color", JobText(f.mediaColorText));
  r.Add("print_count", f.printCount);
  r.Add("date", f.dateText);
  r.Add("contrast", f.contrastText);
  r.Add("saturation", f.saturationText);
  r.Add("vivid", f.vividText);
  r.Add("ink_volume", f.inkVolumeText);
  r.Add("double_print", f.doublePrintText);
  r.Add("yellow_black", f.yellowBlackText);
  r.Add("uni_direction", f.uniDirectionText);
  r.Add("color_matching", f.colorMatchingText);
  r.Add("multi_pass", f.multiPassText);
  r.Add("mask", f.maskText);
  r.Add("highlight", f.highlightText);
  r.Add("choke", f.chokeText);
  r.Add("no_black_ink", f.noBlackInk);
  if (f.transparentColorOn) {
    // Red is in the low byte, so it is taken first to print as RRGGBB: 0x1EC80A comes out as
    // 0AC81E. Six digits and the terminator fit easily in the buffer.
    char rgb[16];
    std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", f.transparentColor & 0xFF, (f.transparentColor >> 8) & 0xFF,
                  (f.transparentColor >> 16) & 0xFF);
    r.Add("transparent_color", rgb);
  } else {
    r.Add("transparent_color", std::string("off"));
  }
  r.Add("tolerance", f.tolerance);
  r.Add("color_dot_total", static_cast<std::uint64_t>(f.colorDotTotal));
  r.Add("white_dot_total", static_cast<std::uint64_t>(f.whiteDotTotal));
  // Without a check the counts are written as 0, and "not checked" in dot_totals tells that apart
  // from rows that really carry no dots.
  r.Add("row_color_dots", totals ? totals->colorRowDots : std::uint64_t{0});
  r.Add("row_white_dots", totals ? totals->whiteRowDots : std::uint64_t{0});
  r.Add("dot_totals", totals ? DotTotalsText(*totals) : std::string("not checked"));
  r.Add("density_c", DensitySum(file, viewer::kPlaneC));
  r.Add("density_m", DensitySum(file, viewer::kPlaneM));
  r.Add("density_y", DensitySum(file, viewer::kPlaneY));
  r.Add("density_k", DensitySum(file, viewer::kPlaneK));
  r.Add("density_white", DensitySum(file, viewer::kPlaneWhite));
  return r.Take();
}

}  // namespace vlp_check
