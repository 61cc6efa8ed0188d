// An image file rendered as a 14 x 16 inch page at 600 x 600 dpi, band by
// band as px-print hands it to the plug-in: images of 600, 6000 and 12000
// pixels square, each fitted to the platen. Reports megapixels of page per
// second and how far the resident memory rose while the page was rendered
// (sampled at every band): the pipeline holds a window of rows, so memory
// follows the image's width, never its whole size (a 12000 x 12000 image is
// 432 MB decoded).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vips/vips8>

#include <algorithm>
#include <cstdio>
#include <string>

#include "image/image_page.h"

namespace {

std::string MakeImage(int size, const char* suffix = ".png") {
  const std::string path = "/tmp/px315-page-bench-" + std::to_string(getpid()) + "-" + std::to_string(size) + suffix;
  std::string error;
  pxprint::ImagePage::Open("/nonexistent", {}, {}, &error);  // starts the image library
  // A colour ramp with some texture, so the file is not trivially small.
  vips::VImage xy = vips::VImage::xyz(size, size);
  vips::VImage ramp = (xy * (255.0 / size)).bandjoin(vips::VImage::gaussnoise(size, size) + 0.0);
  ramp.cast(VIPS_FORMAT_UCHAR).write_to_file(path.c_str());
  return path;
}

// The process's resident memory now, in megabytes.
double ResidentMegabytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  double kilobytes = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %lf kB", &kilobytes) == 1) break;
  std::fclose(status);
  return kilobytes / 1024.0;
}

void RenderPages(benchmark::State& state, const std::string& path) {
  const pxprint::PlatenArea platen{14.0, 16.0, 600, 600};
  std::int64_t pixels = 0;
  double rise = 0;
  for (auto _ : state) {
    const double before = ResidentMegabytes();
    std::string error;
    auto page = pxprint::ImagePage::Open(path, platen, {{}, {}, true, {}, {}}, &error);
    if (!page) {
      state.SkipWithError(error.c_str());
      break;
    }
    pxprint::Band band;
    while (page->NextBand(128, band)) {
      benchmark::DoNotOptimize(band.pixels.data());
      rise = std::max(rise, ResidentMegabytes() - before);
    }
    pixels += static_cast<std::int64_t>(page->width()) * page->height();
  }
  std::remove(path.c_str());
  state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
  state.counters["rss_rise_MB"] = rise;
}
void BM_ImagePage(benchmark::State& state) { RenderPages(state, MakeImage(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_ImagePage)->Arg(600)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

namespace {

// A binary PPM of 8400 x 8400 pixels, as a raster image processor hands over
// a page: read in strips, never mapped whole.
void BM_PpmPage(benchmark::State& state) { RenderPages(state, MakeImage(8400, ".ppm")); }
BENCHMARK(BM_PpmPage)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
