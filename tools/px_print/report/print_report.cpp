// What px-print tells the user on its way through a job.
#include "report/print_report.h"

#include <atomic>
#include <cstdio>

#include "command/print_options.h"
#include "engine_codes/entry_codes.h"
#include "host/companion_listener.h"
#include "k315uni_codes.h"
#include "platform/spooler/driver_folder.h"
#include "platform/files/windows_path.h"

namespace pxprint {
namespace {

// Writes the job's facts to standard output and its warnings, notes and failures to standard
// error. Two values outlive the calls: the current step, which main names when memory runs out,
// and the last non-zero code found in a driver message, which PrintImage reads to explain a failed
// job. The code is atomic because driver messages arrive through the companion listener, which has
// a thread of its own, while the job runs.
const char* g_step = "reading the command line";
// The last code the driver reported through its job companion.
std::atomic<std::int32_t> g_driverCode{0};

// The texts bring their own leading comma, as ReportPage appends them straight after the band
// count; no profile adds nothing.
const char* ProfileText(EmbeddedProfile profile) {
  switch (profile) {
    case EmbeddedProfile::converted: return ", ICC profile converted to sRGB";
    case EmbeddedProfile::thePagesOwn: return ", sRGB ICC profile (nothing to convert)";
    case EmbeddedProfile::none: break;
  }
  return "";
}

}  // namespace

// Keeps the pointer, not a copy, so the text must outlive the step; callers pass literals. Nothing
// is allocated, so the step can still be named once memory has run out.
void SetStep(const char* step) { g_step = step; }
const char* CurrentStep() { return g_step; }

int Failure(const std::string& message) {
  std::fprintf(stderr, "px-print: %s\n", message.c_str());
  return kExitJobFailed;
}

void Warn(const std::string& message) { std::fprintf(stderr, "px-print: warning: %s\n", message.c_str()); }

void ReportPage(const std::string& image, const ImageFacts& f, const ReportedPlaten& platen, const Placement& at,
                long copies) {
  const PlatenArea& area = platen.area;
  std::printf("image: %s, %d x %d pixels, %d-bit, %d band%s%s, %s x %s dpi%s\n", image.c_str(), f.width, f.height,
              f.bitsPerSample, f.bands, f.bands == 1 ? "" : "s", ProfileText(f.profile),
              Inches(f.dpiX).c_str(), Inches(f.dpiY).c_str(), f.resolutionStated ? "" : " (not stated: taken as 72)");
  if (!f.warning.empty()) Warn(f.warning);
  std::printf("platen: %u \"%s\", %s x %s in, %d x %d dots at %d x %d dpi\n", platen.id, platen.name,
              Inches(area.widthInches).c_str(), Inches(area.heightInches).c_str(), at.pageWidth, at.pageHeight,
              area.dpiX, area.dpiY);
  std::printf("print: %s x %s in (%d x %d dots), top-left corner %s in from the platen's left, %s in from its top\n",
              Inches(at.widthInches).c_str(), Inches(at.heightInches).c_str(), at.pixelWidth, at.pixelHeight,
              Inches(at.leftInches).c_str(), Inches(at.topInches).c_str());
  if (at.cut) Warn("the print reaches beyond the platen and is cut at its edge");
  // Only a note: the count is neither changed here nor a reason to refuse the job.
  if (copies > kMaxCopies)
    std::fprintf(stderr, "px-print: note: --copies %ld: the printer prints at most 999 copies; 999 are printed\n",
                 copies);
}

void ShowDriverMessage(const std::string& text) {
  if (text.empty()) {
    // The driver's message file could not be written or read (a full disk).
    std::fprintf(stderr, "px-print: the driver reports a failure, but its message could not be read\n");
    return;
  }
  // Line breaks become spaces in a copy, to keep the report on one line; MessageCode reads the
  // untouched text.
  std::string shown = text;
  for (char& c : shown)
    if (c == '\n') c = ' ';
  std::fprintf(stderr, "px-print: the driver reports: %s\n", shown.c_str());
  const int code = MessageCode(text);
  // Code 0 leaves g_driverCode alone: after a message with code 5 and then one with 0,
  // LastDriverCode still gives 5.
  if (code == 0) return;
  g_driverCode = code;
  // The job's own codes are looked up first; a code not found there is described as one of the
  // engine's session family.
  if (const render::JobCodeInfo* own = render::FindJobCode(code))
    std::fprintf(stderr, "px-print: code %d %s (%s)\n", code, own->name, own->meaning);
  else
    std::fprintf(stderr, "px-print: code %s\n", engine::DescribeEntryCode(engine::EntryFamily::kSession, code).c_str());
  // The folder hint needs a code with an explanation and the word "file" in its description, so
  // rewording a description can turn the hint on or off.
  if (!engine::ExplainEntryCode(engine::EntryFamily::kSession, code).empty() &&
      engine::DescribeEntryCode(engine::EntryFamily::kSession, code).find("file") != std::string::npos)
    std::fprintf(stderr, "px-print: the engine reads its data files from the driver folder %s (%s); "
                 "px-print --install-driver puts them there\n", platform::PrinterDriverFolder().c_str(),
                 platform::HostPath(platform::PrinterDriverFolder()).c_str());
}

std::string WriteFailureText(const platform::WriteFailure& failure) {
  const std::string file = failure.path + " (" + platform::HostPath(failure.path).string() + ")";
  if (failure.error == std::errc::no_space_on_device)
    return "the disk is full: " + file + " cannot be written (" + failure.error.message() + ")";
  return file + " cannot be written: " + failure.error.message();
}

std::int32_t LastDriverCode() { return g_driverCode; }

}  // namespace pxprint
