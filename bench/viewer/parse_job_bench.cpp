// Speed of the print-data parser on a full page: a white layer and a colour
// layer of 128-nozzle passes over a 14 x 16 inch platen at 600 dpi; and on
// a job file named by PX315_BENCH_JOB (a page the engine printed), read as
// the checker reads a file: parsed on buffers kept from the last load (warm)
// and on fresh ones (cold), and loaded whole with its preview (cold).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <optional>
#include <random>

#include "platform/files/file_handle.h"
#include "viewer/vlp_file.h"
#include "vlp_builder.h"

namespace {

using viewer::testing::Bytes;
using viewer::testing::VlpBuilder;

constexpr std::size_t kRowBytes = 1060;
constexpr int kPasses = 19;  // 19 passes of 512 dot rows cover the 9600 rows of the platen

// A halftoned-looking row: runs of blank bytes between stretches of dots.
Bytes MakeRow(std::mt19937& random) {
  Bytes row(kRowBytes, 0);
  for (std::size_t i = 32; i + 64 < kRowBytes; i += 96)
    for (std::size_t k = 0; k < 48; ++k) row[i + k] = static_cast<std::uint8_t>(random());
  return row;
}

Bytes MakeJob(bool runLength) {
  std::mt19937 random(315);
  std::vector<Bytes> rows;
  for (int i = 0; i < 64; ++i) rows.push_back(MakeRow(random));
  VlpBuilder b;
  b.EngineLikeHeader('H');
  const std::uint8_t compress = runLength ? 5 : 0;
  std::size_t next = 0;
  b.WhiteStart().Compress(compress);
  for (int pass = 0; pass < kPasses; ++pass) {
    b.CRScan(0, 0).LineFeed(pass ? 512 : 378).Record(10, {std::uint8_t(pass & 1)});
    for (int n = 0; n < 128; ++n) b.Row(60, rows[next++ % rows.size()], runLength);
  }
  b.WhiteEnd().ColorStart().Compress(compress);
  for (int pass = 0; pass < kPasses; ++pass) {
    b.CRScan(0, 0).LineFeed(pass ? 512 : 378).Record(10, {std::uint8_t(pass & 1)});
    for (int n = 0; n < 128; ++n)
      for (std::uint8_t code : {14, 15, 16, 17}) b.Row(code, rows[next++ % rows.size()], runLength);
  }
  b.ColorEnd().DotCounts(61, 0, 0, 0, 0).DotCounts(19, 0, 0, 0, 0).End(3);
  return b.bytes();
}

void ParseJob(benchmark::State& state) {
  const Bytes job = MakeJob(state.range(0) != 0);
  for (auto _ : state) {
    viewer::CVlpFile file("bench.vlp");
    viewer::VlpReader reader(job);
    std::string text;
    const int code = file.ParseJob(reader, nullptr, &text, 0);
    if (code != 0) state.SkipWithError(text.c_str());
    benchmark::DoNotOptimize(file.cmykDensity().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * job.size()));
  state.counters["job_MB"] = static_cast<double>(job.size()) / 1e6;
}
BENCHMARK(ParseJob)->Arg(0)->Arg(1)->ArgName("runLength")->Unit(benchmark::kMillisecond);

// The job file PX315_BENCH_JOB names and its size; false (the benchmark
// skipped) when there is none.
bool BenchJob(benchmark::State& state, const char** path, std::uintmax_t* bytes) {
  *path = std::getenv("PX315_BENCH_JOB");
  if (!*path || !**path) {
    state.SkipWithError("PX315_BENCH_JOB names no job file");
    return false;
  }
  std::error_code error;
  *bytes = std::filesystem::file_size(*path, error);
  if (error) {
    state.SkipWithError("PX315_BENCH_JOB names no readable file");
    return false;
  }
  return true;
}

// Loads on fresh buffers are what a user meets: px-vlp-check loads once per
// process and the viewer builds a new file object for every load, so every
// large buffer is touched for the first time. Large blocks then come from
// the system for every load here too, as in a new process, instead of from
// the blocks the last load freed.
void FreshLargeBlocks() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

// The parse of the job file as the checker reads it: `cold` on a new file
// object each load, else on one object that keeps its buffers.
void ParseJobFile(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  const char* path = nullptr;
  std::uintmax_t bytes = 0;
  if (!BenchJob(state, &path, &bytes)) return;
  if (cold) FreshLargeBlocks();
  std::optional<viewer::CVlpFile> kept;
  if (!cold) kept.emplace(path);
  for (auto _ : state) {
    std::optional<viewer::CVlpFile> fresh;
    viewer::CVlpFile& file = cold ? fresh.emplace(path) : *kept;
    platform::FileHandle handle(path, platform::FileHandle::Mode::ReadExisting);
    viewer::VlpReader reader(handle);
    std::string text;
    const int code = file.ParseJob(reader, nullptr, &text, 0);
    if (code != 0) state.SkipWithError(text.c_str());
    benchmark::DoNotOptimize(file.cmykDensity().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["job_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(ParseJobFile)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMillisecond);

// The whole load as px-vlp-check and the viewer make it: open, parse and
// draw the preview, on a new file object each load.
void LoadJobFile(benchmark::State& state) {
  const char* path = nullptr;
  std::uintmax_t bytes = 0;
  if (!BenchJob(state, &path, &bytes)) return;
  FreshLargeBlocks();
  for (auto _ : state) {
    viewer::CVlpFile file(path);
    std::string text;
    std::uint32_t background = 0;
    const int code = file.LoadFile(&text, 0, &background, 0, 1);
    if (code != 0) state.SkipWithError(text.c_str());
    benchmark::DoNotOptimize(file.dibBits().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["job_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(LoadJobFile)->Unit(benchmark::kMillisecond);

}  // namespace
