// Each allocation of a whole px-print job failing in turn, once and from
// there on (every thread's, the plug-in's and the engine's among them):
// px-print never aborts, leaves no temporary layer file, keeps the earlier
// output unless it wrote the job whole, and says what happened: "wrote:"
// with the job's own print data (as the checker reads it), or that memory
// ran out, exit status 1.
//
// px-print-failing-allocations is px-print with the failing operator new,
// armed through PX315_TEST_FAIL_ALLOCATION. A small print on the smallest
// platen at 300 dpi makes some 3,600 allocations and takes about half a
// second, so the sweep takes every Nth of them: evenly spread points, the
// two kinds of failure on different ones, in a few processes at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "../earlier_print.h"
#include "platform/testing/platform_fixture.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using px::testing::RunTool;
using px::testing::ToolRun;

#if defined(__SANITIZE_ADDRESS__)
constexpr long kPointsPerKind = 30;  // the sanitizer's build runs several times slower
#else
constexpr long kPointsPerKind = 120;
#endif
constexpr int kProcessesAtATime = 4;
using px::testing::kEarlierPrint;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the checker says of a print-data file, but for its path and the
// job's date: the same for every print of the job.
std::string CheckedJob(const fs::path& path) {
  const ToolRun checked = RunTool("px-vlp-check", {path.string()});
  std::string kept;
  std::size_t start = 0;
  while (start < checked.out.size()) {
    const std::size_t end = std::min(checked.out.find('\n', start), checked.out.size());
    const std::string line = checked.out.substr(start, end - start);
    if (!line.starts_with("file:") && !line.starts_with("date:")) kept += line + "\n";
    start = end + 1;
  }
  return kept + "exit " + std::to_string(checked.exitCode);
}

// The temporary layer files ("KQV....tmp") anywhere in the root.
std::vector<fs::path> LayerFiles(const fs::path& root) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("KQV") && name.ends_with(".tmp")) found.push_back(it->path());
  }
  return found;
}

// A system root of its own with the driver installed, and the output in it
// (C:\out.vlp), so that the output's record of its creator is written too.
struct Machine {
  fs::path root, output;
};

class PxPrintMemoryTest : public ::testing::Test {
 protected:
  Machine MakeMachine(int number) {
    Machine m{dir_.path() / ("machine" + std::to_string(number)), {}};
    m.output = m.root / "c" / "out.vlp";
    const ToolRun installed = RunTool("px-print", {"--root", m.root.string(), "--install-driver"});
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
    return m;
  }
  // A white job with highlight white, which writes both layer files.
  static ToolRun Print(const Machine& m, const std::string& failure) {
    px::testing::ToolRunOptions options;
    options.environment = {"PX315_TEST_FAIL_ALLOCATION=" + failure, "PX315_ENGINE_THREADS=1"};
    return RunTool("px-print-failing-allocations",
                   {"--root", m.root.string(), "--highlight", "300", "--resolution", "300x300", "--platen", "202",
                    "--width", "0.2", std::string(PX_SAMPLE_IMAGES) + "chelsea.png", m.output.string()},
                   options);
  }

  platform::testing::TempDir dir_{"px-print-memory"};
};

TEST_F(PxPrintMemoryTest, EveryFailedAllocationEndsTheJobAsItWent) {
  std::vector<Machine> machines;
  for (int i = 0; i < kProcessesAtATime; ++i) machines.push_back(MakeMachine(i));
  ASSERT_FALSE(::testing::Test::HasFailure());

  // The whole job, its allocations counted.
  const ToolRun whole = Print(machines[0], "count");
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  ASSERT_NE(whole.out.find("wrote: "), std::string::npos) << whole.out;
  const std::string job = CheckedJob(machines[0].output);
  ASSERT_NE(job.find("result: 0\n"), std::string::npos) << job;
  const std::size_t said = whole.err.rfind("allocations: ");
  ASSERT_NE(said, std::string::npos) << whole.err;
  const long allocations = std::stol(whole.err.substr(said + 13));
  ASSERT_GT(allocations, kPointsPerKind);

  struct Point {
    std::string failure;  // "N once" or "N on"
    std::string problem;  // empty: the job ended as it went
    bool failed = false;  // exit status 1
  };
  std::vector<Point> points;
  for (long i = 0; i < kPointsPerKind; ++i) {
    points.push_back({std::to_string(i * allocations / kPointsPerKind) + " once", {}, false});
    points.push_back({std::to_string((2 * i + 1) * allocations / (2 * kPointsPerKind)) + " on", {}, false});
  }

  std::atomic<std::size_t> next{0};
  const auto sweep = [&](const Machine& m) {
    for (std::size_t i = next++; i < points.size(); i = next++) {
      Point& point = points[i];
      std::ofstream(m.output, std::ios::binary | std::ios::trunc) << kEarlierPrint;
      const ToolRun run = Print(m, point.failure);
      const std::string output = ReadFile(m.output);
      std::string& problem = point.problem;
      const std::vector<fs::path> left = LayerFiles(m.root);
      for (const fs::path& file : left) fs::remove(file);
      if (run.timedOut || run.exitCode < 0 || run.exitCode > 1)
        problem = "ended with status " + std::to_string(run.exitCode) + (run.timedOut ? " (time-out)" : "") +
                  ", signal " + std::to_string(run.signal);
      else if (run.err.find("terminate called") != std::string::npos)
        problem = "terminated";
      else if (!left.empty())
        problem = "left " + left.front().filename().string();
      else if (run.exitCode == 0 && (run.out.find("wrote: ") == std::string::npos || CheckedJob(m.output) != job))
        problem = "said it wrote the job, and the output is " +
                  (output == kEarlierPrint ? std::string("the earlier print") : "another: " + CheckedJob(m.output));
      else if (run.exitCode == 1 && output != kEarlierPrint)
        problem = "failed, and the earlier print was replaced";
      else if (run.exitCode == 1 && (run.err.find("memory ran out") == std::string::npos ||
                                     run.out.find("wrote: ") != std::string::npos))
        problem = "failed without saying that memory ran out";
      if (!problem.empty()) problem += "; it said: " + run.out + run.err;
      point.failed = run.exitCode == 1;
    }
  };
  std::vector<std::future<void>> running;
  for (const Machine& m : machines) running.push_back(std::async(std::launch::async, sweep, std::cref(m)));
  for (auto& r : running) r.get();

  long failed = 0;
  for (const Point& point : points) {
    EXPECT_EQ(point.problem, "") << "allocation " << point.failure;
    failed += point.failed;
  }
  EXPECT_GT(failed, kPointsPerKind) << "most failures stopped the job";
}

}  // namespace
