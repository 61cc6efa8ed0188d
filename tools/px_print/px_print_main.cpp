// px-print: the stand-in of the universal printer driver and of an
// application that prints. It reads an image file, places it on the chosen
// platen and prints it through the rendering plug-in of the driver folder,
// running the call sequence of a print job; the spool goes to a file.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "command/print_options.h"
#include "host/memory_failure.h"
#include "job/job_stop.h"
#include "job/print_steps.h"
#include "option_parser.h"
#include "report/print_report.h"

namespace {

using namespace pxprint;

int Run(int argc, char** argv) {
  PrintOptions options;
  if (const auto code = ReadPrintOptions(argc, argv, options)) return *code;
  // --root or PX315_SYSTEM_ROOT, checked before any step meets it.
  const auto root = options.root.empty() ? std::nullopt : std::optional<std::string>(options.root);
  if (const auto code = cli::UseRoot("px-print", root)) return *code;
  if (options.settings) {
    SetStep("showing the driver's settings");
    return ShowSettings(options);
  }
  if (options.install) {
    SetStep("installing the driver");
    return InstallDriver(options, argv[0]);
  }
  return PrintImage(options);
}

}  // namespace

int main(int argc, char** argv) {
  // Memory that runs out where no step catches it: the output is dropped
  // on the way out (an unfinished file never takes the output's name, a
  // printer's job is cancelled) and the message names the step.
  try {
    const int code = Run(argc, argv);
    // A job stopped by Ctrl-C or SIGTERM, cancelled and cleaned up, ends
    // the program by that signal.
    EndByJobStopSignal();
    return code;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "px-print: %.*s while %s; nothing was written\n", static_cast<int>(kMemoryRanOut.size()),
                 kMemoryRanOut.data(), CurrentStep());
  } catch (const std::system_error& e) {
    // A thread the system could not make: EAGAIN when its stack found no room.
    const std::string_view what =
        e.code() == std::errc::resource_unavailable_try_again ? kMemoryRanOut : "the system refused a request";
    std::fprintf(stderr, "px-print: %.*s while %s (%s); nothing was written\n", static_cast<int>(what.size()),
                 what.data(), CurrentStep(), e.what());
  }
  return kExitJobFailed;
}
