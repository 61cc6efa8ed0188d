// px-make-check-patterns: generates the four check patterns of the
// maintenance tool, checks each with the print-data checker and writes them
// as pattern_<id>.vlp into a folder; with --preview, a PNG picture of each
// design as well.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "patterns/check_pattern_check.h"
#include "patterns/check_pattern_designs.h"
#include "patterns/pattern_job_writer.h"
#include "patterns/pattern_preview.h"
#include "platform/time/clock.h"
#include "platform/files/files.h"

namespace {

// Generates each pattern, verifies it and writes it to the output folder, with an optional
// picture. Arguments and folders are dealt with first, since a mistake there ends the run before
// anything is generated. Then each spec passes through drawing, job printing, checking and writing
// in that order, under a fixed clock that keeps the output repeatable. A failing pattern is
// reported and skipped while the others go on, and the exit code remembers it.
constexpr const char* kUsage =
    "usage: px-make-check-patterns FOLDER [--preview PNG-FOLDER]\n"
    "Generates the maintenance tool's check patterns (resources 191, 192, 193\n"
    "and 198) as print-data jobs pattern_<id>.vlp in FOLDER, after checking\n"
    "each with the print-data checker. --preview also writes a picture of\n"
    "each design, pattern_<id>.png, into PNG-FOLDER.\n";

// The patterns carry a fixed time.
class PatternClock final : public platform::Clock {
 public:
  std::int64_t UnixSeconds() override { return maint::kPatternTimeSeconds; }
  std::uint64_t TickMs() override { return 0; }
  // Returns at once, so a wait through this clock costs no time, and the tick count does not move
  // either.
  void SleepMs(std::uint32_t) override {}
};

// Chooses the background for the preview picture only; the job itself does not depend on it.
maint::PreviewMedium MediumOf(const maint::CheckPatternSpec& spec) {
  switch (spec.id) {
    case 191: return maint::kWhitePaper;
    case 192: return maint::kBlackPaper;
    case 193: return maint::kDarkGarment;
    default: return maint::kWhitePaper;
  }
}

}  // namespace

// Returns 0 on success or for help, 2 for wrong arguments, and 1 when a folder, a pattern or a
// picture failed.
int main(int argc, char** argv) {
  std::string folder, previewFolder;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--preview") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "px-make-check-patterns: --preview needs a folder\n%s", kUsage);
        return 2;
      }
      // The increment consumes the folder's name, so the next round does not take it for FOLDER.
      // If the option is repeated, the last one counts.
      previewFolder = argv[++i];
    } else if (arg.starts_with("-")) {
      std::fprintf(stderr, "px-make-check-patterns: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    } else if (folder.empty()) {
      folder = arg;
    } else {
      std::fprintf(stderr, "px-make-check-patterns: one folder only (%s)\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "px-make-check-patterns: no folder given\n%s", kUsage);
    return 2;
  }
  std::error_code ec;
  // The comma expression runs create_directories and then tests only `ec`, because the function
  // also returns false for a folder that already exists. An empty preview folder means that no
  // pictures were asked for.
  for (const std::string& f : {folder, previewFolder})
    if (!f.empty() && (std::filesystem::create_directories(f, ec), ec)) {
      std::fprintf(stderr, "px-make-check-patterns: cannot create the folder %s: %s\n", f.c_str(), ec.message().c_str());
      return 1;
    }

  PatternClock clock;
  // Must come before the first job is printed, so that the job's time stamp is the fixed one.
  platform::SetClock(&clock);
  int result = 0;
  for (const maint::CheckPatternSpec& spec : maint::CheckPatternSpecs()) {
    const maint::PatternImage image = maint::DesignOf(spec);
    std::vector<std::uint8_t> job;
    if (const std::int32_t code = maint::PrintPatternJob(spec, image, &job); code < 0) {
      std::fprintf(stderr, "px-make-check-patterns: pattern %d: the engine failed with code %d\n", spec.id, code);
      result = 1;
      continue;
    }
    // The check stands before the write, so a job that disagrees with its design is not written to
    // the folder.
    if (const std::string problem = maint::CheckPatternJob(spec, image, job); !problem.empty()) {
      std::fprintf(stderr, "px-make-check-patterns: pattern %d does not check: %s\n", spec.id, problem.c_str());
      result = 1;
      continue;
    }
    const std::filesystem::path path = std::filesystem::path(folder) / (std::string(spec.file) + ".vlp");
    std::error_code writeError;  // written whole or not at all (platform/files/atomic_output.h)
    if (!platform::WriteWholeFile(path.string(), job, writeError)) {
      std::fprintf(stderr, "px-make-check-patterns: cannot write %s: %s\n", path.c_str(),
                   writeError.message().c_str());
      result = 1;
      continue;
    }
    if (!previewFolder.empty()) {
      std::string error;
      const std::string png = (std::filesystem::path(previewFolder) / (std::string(spec.file) + ".png")).string();
      // By now the job file is written and stays, even if its picture fails; only the exit code
      // changes.
      if (!maint::WritePatternPreview(image, MediumOf(spec), 4, png, &error)) {
        std::fprintf(stderr, "px-make-check-patterns: %s\n", error.c_str());
        result = 1;
      }
    }
  }
  // `clock` is local to main, so the platform must let go of its address before main returns.
  platform::SetClock(nullptr);
  return result;
}
