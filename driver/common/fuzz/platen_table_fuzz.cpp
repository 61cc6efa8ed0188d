// libFuzzer target: the platen table reader on any file, as bytes and as the
// rendering plug-in reads it from beside its module.
//
// The input is the file. Its parse must give a usable table or the refusal;
// then the file is stored in a scratch folder the module is said to be
// loaded from, and the plug-in's selection must give the same answer and,
// for the identifier picked by the input's length (one of the table's, or
// one it lacks), copy exactly that entry into the job or leave the job be.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "driver_common/platen_table.h"
#include "k315imgprcs2.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/fuzz_scratch.h"

namespace {

constexpr char kModule[] = "K315Uni.dll";

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

ImgProcessJob MarkedJob() {
  ImgProcessJob job{};
  std::memset(job.platenName, 'x', sizeof job.platenName);
  job.platenWidth = job.platenHeight = job.platenOffsetX = job.platenOffsetY = -7;
  return job;
}

// The scratch folder holding the table; once per process, the plug-in's
// answers when its module is not loaded and when the table is missing.
const std::string& TableFolder() {
  static const std::string folder = [] {
    const std::string scratch = platform::testing::FuzzScratchFolder();
    if (scratch.empty()) return std::string();
    ImgProcessJob job = MarkedJob();
    platform::OverrideModuleFolder(kModule, "");
    Check(driver::SelectPlatenEntry(job, 1, kModule) == driver::kPlatenTableUnusable);
    platform::OverrideModuleFolder(kModule, scratch);
    (void)platform::DeleteFile(scratch + driver::kPlatenTableFile);
    Check(driver::SelectPlatenEntry(job, 1, kModule) == driver::kPlatenTableUnusable);
    const ImgProcessJob marked = MarkedJob();
    Check(std::memcmp(&job, &marked, sizeof job) == 0);
    return scratch;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  driver::PlatenTable table;
  const std::int32_t code = driver::ParsePlatenTable(file, table);
  Check(code == 0 || code == driver::kPlatenTableUnusable);
  if (code == 0) {
    Check(!table.entries.empty() && table.entries.size() <= driver::kMaxPlatenCount);
    Check(table.entries.size() == table.ids.size());
    for (const driver::PlatenEntry& entry : table.entries)
      Check(std::memchr(entry.name, 0, sizeof entry.name) != nullptr &&
            std::strlen(entry.name) <= driver::kMaxPlatenNameBytes);
  }

  const std::string& folder = TableFolder();
  if (folder.empty() || !platform::testing::WriteScratchFile(folder + driver::kPlatenTableFile, file)) return 0;
  // An identifier of the table (its first entry of that identifier wins),
  // or, for one length in four, one it lacks.
  std::int32_t id = 1;
  if (!table.ids.empty()) id = table.ids[size % table.ids.size()];
  if (size % 4 == 3)
    while (std::find(table.ids.begin(), table.ids.end(), id) != table.ids.end()) id = id == INT32_MIN ? 0 : id - 1;
  ImgProcessJob job = MarkedJob();
  Check(driver::SelectPlatenEntry(job, id, kModule) == code);
  const auto found = std::find(table.ids.begin(), table.ids.end(), id);
  if (found == table.ids.end()) {
    const ImgProcessJob marked = MarkedJob();
    Check(std::memcmp(&job, &marked, sizeof job) == 0);
    return 0;
  }
  const driver::PlatenEntry& entry = table.entries[static_cast<std::size_t>(found - table.ids.begin())];
  Check(std::memcmp(job.platenName, entry.name, sizeof entry.name) == 0);
  Check(job.platenWidth == entry.width && job.platenHeight == entry.height && job.platenOffsetX == entry.offsetX &&
        job.platenOffsetY == entry.offsetY);
  return 0;
}
