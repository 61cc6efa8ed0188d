// px-print's command line: what the user asked for, every option checked
// before anything is read or written.
#pragma once

#include <optional>
#include <string>

#include "host/print_job.h"
#include "image/placement.h"
#include "settings/page_settings.h"

namespace pxprint {

// Exit codes.
inline constexpr int kExitPrinted = 0;
inline constexpr int kExitJobFailed = 1;  // the image, the driver or the job failed
inline constexpr int kExitUsage = 2;      // a bad command line

inline constexpr long kMaxCopies = 999;

struct PrintOptions {
  std::string image, spool, printer;
  PageSettings page;
  long copies = 1;            // as given; the job prints at most kMaxCopies
  std::string platenName;     // --platen by name
  PrintJobSettings job;
  PlacementRequest placement;
  std::string plugin = "K315Uni.dll";
  std::optional<std::string> devmodeFile;
  bool trace = false;
  bool install = false;
  bool settings = false;
  bool resolutionGiven = false, platenGiven = false;
  std::string installFrom;
  std::string root;
};

// Reads the command line into `options`: nothing, or the exit code once
// the help or a usage error is shown.
std::optional<int> ReadPrintOptions(int argc, char** argv, PrintOptions& options);

}  // namespace pxprint
