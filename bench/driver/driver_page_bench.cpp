// A page printed through the rendering plug-in as the universal driver runs
// it: colour on a white under-base with a highlight layer, 600 dpi, bands of
// 128 rows, the print data counted and dropped. Reports megapixels per
// second and the process's peak resident memory after the run; the page
// heights run from small to large, so a peak that does not grow with the
// height shows that no whole page, job or image is held.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver_common/devmode_handler.h"
#include "driver_common/private_devmode.h"
#include "host/print_job.h"
#include "k315uni.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"

namespace {

constexpr std::int32_t kPlatenWidth = 14 * 600;

// A page of smooth colour ramps, rendered band by band.
class RampPage final : public pxprint::BandSource {
 public:
  RampPage(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  bool NextBand(std::int32_t rows, pxprint::Band& band) override {
    if (next_ >= height_) return false;
    band.firstRow = next_;
    band.rows = std::min(rows, height_ - next_);
    band.blank = false;
    const std::size_t rowBytes = pxprint::BandRowBytes(width_);
    buffer_.resize(rowBytes * static_cast<std::size_t>(band.rows));
    for (std::int32_t r = 0; r < band.rows; ++r)
      for (std::int32_t x = 0; x < width_; ++x) {
        std::uint8_t* p = buffer_.data() + r * rowBytes + x * 3;
        p[0] = static_cast<std::uint8_t>(x * 255 / width_);
        p[1] = static_cast<std::uint8_t>((next_ + r) * 255 / height_);
        p[2] = static_cast<std::uint8_t>(128);
      }
    band.pixels = buffer_;
    next_ += band.rows;
    return true;
  }

 private:
  std::int32_t width_, height_, next_ = 0;
  std::vector<std::uint8_t> buffer_;
};

double PeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_DriverPage(benchmark::State& state) {
  platform::testing::ScopedSystemRoot root;
  platform::OverrideModuleFolder("K315Uni.dll", PX_BIN_FOLDER);
  platform::OverrideModuleFolder("K315ImgPrcs.dll", PX_BIN_FOLDER);
  driver::PrivateDevmode user;
  driver::WriteDevmodeDefaults(std::span<std::uint8_t, 1952>(reinterpret_cast<std::uint8_t*>(&user), 1952));
  user.highlight = 300;
  pxprint::PrintJobSettings settings;
  settings.bandRows = 128;
  settings.storedPrivatePart = std::vector<std::uint8_t>(reinterpret_cast<std::uint8_t*>(&user),
                                                         reinterpret_cast<std::uint8_t*>(&user) + sizeof user);
  const auto height = static_cast<std::int32_t>(state.range(0));
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    void* out = nullptr;
    DllGetClassObject(platform::CLSID_OEMRENDER, platform::IID_IClassFactory, &out);
    auto* factory = static_cast<platform::IClassFactory*>(out);
    factory->CreateInstance(nullptr, platform::IID_IPrintOemUni, &out);
    factory->Release();
    pxprint::LoadedPlugin plugin({}, static_cast<platform::IPrintOemUni*>(out), &DllCanUnloadNow);
    RampPage page(kPlatenWidth, height);
    const auto report = pxprint::RunPrintJob(plugin, settings, page, [&](std::span<const std::uint8_t> b) {
      bytes += b.size();
      return true;
    });
    if (!report.ok) state.SkipWithError(report.error.c_str());
  }
  platform::ClearModuleOverrides();
  const double pixels = static_cast<double>(kPlatenWidth) * height;
  state.counters["Mpx/s"] = benchmark::Counter(pixels * state.iterations() / 1e6, benchmark::Counter::kIsRate);
  state.counters["print_MB"] = static_cast<double>(bytes) / state.iterations() / 1e6;
  state.counters["peak_rss_MB"] = PeakResidentMb();
}
// A quarter of the platen's height, then the whole 14 x 16 inch platen.
BENCHMARK(BM_DriverPage)->Arg(2400)->Arg(9600)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
