// Printing an image: everything checked, then the job run into its output.
#include <cstdio>
#include <span>
#include <string>

#include "command/print_data_file.h"
#include "command_line.h"
#include "host/bands_ahead.h"
#include "host/companion_listener.h"
#include "host/memory_failure.h"
#include "host/plugin_loader.h"
#include "image/image_page.h"
#include "job/code_page_check.h"
#include "job/job_settings.h"
#include "job/job_stop.h"
#include "job/model_printer.h"
#include "job/print_output.h"
#include "job/print_steps.h"
#include "platform/files/windows_path.h"
#include "platform/files/write_failure.h"
#include "report/print_report.h"

namespace pxprint {
namespace {

constexpr double kMaxInches = 1000.0;

// A job stopped by a signal: nothing was written.
int Stopped(const PrintOptions& o) {
  return Failure("stopped by " + JobStopSignalName() + ": the job is cancelled and nothing was written" +
                 (o.printer.empty() ? "; " + o.spool + " stays as it was" : std::string()));
}

}  // namespace

int PrintImage(PrintOptions& o) {
  const JobStopSignals stopSignals;
  // Everything is checked before anything is written, and the image is
  // read only when it is a file that ends.
  if (const auto why = cli::NotARegularFile(o.image)) return Failure("cannot read " + o.image + ": " + *why);
  if (IsPrintDataFile(o.image))
    return Failure(o.image + " is print data, not an image: px-print prints PNG, JPEG, TIFF or WebP images (px-viewer "
                   "or px-vlp-check shows print data, px-spool submit sends it to a printer)");
  if (!o.printer.empty())
    if (const auto why = NotAModelPrinter(o.printer)) return Failure(*why);
  if (o.page.comment) WarnOfUnstorableCharacters("the job comment", *o.page.comment);
  WarnOfUnstorableCharacters("the document name", o.job.documentName);
  SetStep("preparing the driver's settings");
  if (const auto why = PreparePrivatePart(o)) return Failure(*why);
  std::string error;
  const auto platen = FindPlaten(o.job.platenCallbackId, o.platenName, &error);
  if (!platen) return Failure(error);
  const PlatenArea area{platen->width / 100.0, platen->height / 100.0, o.job.resolution.dpiX,
                        o.job.resolution.dpiY};
  if (area.widthInches <= 0 || area.heightInches <= 0 || area.widthInches > kMaxInches ||
      area.heightInches > kMaxInches)
    return Failure("platen " + std::to_string(o.job.platenCallbackId) + " has no usable size");
  SetStep("opening the image");
  const auto page = ImagePage::Open(o.image, area, o.placement, &error);
  if (!page) return Failure(error);
  SetStep("loading the driver's plug-in");
  auto loaded = LoadRenderPlugin(o.plugin, &error);
  if (!loaded) return Failure(error);
  ReportPage(o.image, page->facts(), {o.job.platenCallbackId, platen->name, area}, page->placement(), o.copies);

  if (JobStopSignal() != 0) return Stopped(o);

  SetStep("printing");
  PrintOutput output;
  const auto opened = o.printer.empty() ? output.OpenFile(o.spool) : output.OpenPrinter(o.printer, o.job.documentName);
  if (opened) return Failure(*opened);
  // A stopped job's spool takes nothing more, as a cancelled one's.
  const SpoolSink sink = [&](std::span<const std::uint8_t> bytes) {
    return JobStopSignal() == 0 && output.Write(bytes);
  };
  const auto trace = [&](const std::string& line) {
    if (o.trace) std::printf("%s\n", line.c_str());
  };
  PrintJobReport report;
  bool messageLost = false;  // memory was too short to show a message of the driver
  {
    // The driver reports a failure to the job companion; while the job
    // prints, px-print stands in for it and shows what it is told.
    // What the driver reports about a job stopped on the user's request is
    // not shown.
    CompanionListener companion([](const std::string& text) {
      if (JobStopSignal() == 0) ShowDriverMessage(text);
    });
    if (!companion.startError().empty())
      return Failure(std::string(kMemoryRanOut) + " while starting the job companion's stand-in: the system gave no "
                     "thread for it (" + companion.startError() + "); nothing was printed");
    // The next band is read from the image while the plug-in prints one.
    BandsAhead bands(*page, o.job.bandRows);
    StoppableBands stoppable(bands);
    platform::TakeWriteFailure();  // what failed before is not the job's
    report = RunPrintJob(*loaded, o.job, stoppable, sink, trace);
    messageLost = companion.lostMessages() > 0;
    if (messageLost)
      std::fprintf(stderr, "px-print: %.*s while showing a message of the driver\n",
                   static_cast<int>(kMemoryRanOut.size()), kMemoryRanOut.data());
  }
  if (JobStopSignal() != 0) return Stopped(o);
  // A failed job names its cause first: the output that took no more, a
  // lack of memory, a file the driver or its engine could not write.
  if (!report.ok && !output.writeError().empty())
    return Failure("the job failed: " + output.writeError() + " (" + report.error + ")");
  if (!report.ok && IsNoMemoryCode(LastDriverCode()))
    return Failure("the job failed: " + std::string(kMemoryRanOut) + " while the driver printed (it reported code " +
                   std::to_string(LastDriverCode()) + "): " + report.error);
  if (!report.ok && (messageLost || report.outOfMemory))
    return Failure("the job failed: " + std::string(kMemoryRanOut) + " while the driver printed" +
                   (messageLost ? " (its message could not be shown for want of memory)" : "") + ": " + report.error);
  if (!report.ok)
    if (const auto failure = platform::TakeWriteFailure())
      return Failure("the job failed: " + WriteFailureText(*failure) + " (" + report.error + ")");
  if (!report.ok) return Failure("the job failed: " + report.error);
  if (const auto layerFile = LayerFileOf(report.privatePart)) {
    // The job wrote a layer file in place of print data: the output is
    // dropped and an earlier file keeps its place.
    std::printf("layer file: %s (%s); no print data was written%s\n", layerFile->c_str(),
                platform::HostPath(*layerFile).c_str(),
                o.printer.empty() ? ("; " + o.spool + " stays as it was").c_str() : "");
    return kExitPrinted;
  }
  SetStep("finishing the output");
  if (const auto why = output.Finish()) return Failure(*why);
  if (o.printer.empty())
    std::printf("wrote: %s (%llu bytes, %d bands)\n", o.spool.c_str(),
                static_cast<unsigned long long>(output.written()), report.bands);
  else
    std::printf("printed: job %u on printer \"%s\" (%llu bytes, %d bands)\n", output.jobId(), o.printer.c_str(),
                static_cast<unsigned long long>(output.written()), report.bands);
  return kExitPrinted;
}

}  // namespace pxprint
