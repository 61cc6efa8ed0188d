// Writes seeds for the engine's fuzz targets, made by the system itself:
// every data file of the default set for each reader that takes it (the
// ink tables with each vector target), identity type-1 tables at each depth,
// layer files written by the layer-file writer, and transparency records
// written through a session.
//
// Usage: engine_fuzz_seeds DATA_FOLDER OUTPUT_FOLDER
// DATA_FOLDER holds the default data set (the build's bin folder); the seeds
// go to OUTPUT_FOLDER/colour_data, /curves and /side_files, each led by the
// bytes its target reads first (fuzz_input.h). The engine runs in a scratch
// system root.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "color_lut.h"
#include "data_file_bytes.h"
#include "data_file_header.h"
#include "default_blocks.h"
#include "fuzz_input.h"
#include "k315imgprcs2.h"
#include "platform/files/files.h"
#include "platform/modules/module_location.h"
#include "platform/testing/fuzz_scratch.h"
#include "rgb_band.h"
#include "spool_capture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// The key colour of the seeds' layer files.
constexpr std::int32_t kSeedKey[3] = {10, 200, 30};

struct SeedWriter {
  fs::path out;
  bool ok = true;
  int written = 0;

  void Write(const std::string& folder, const std::string& name, const Bytes& lead, const Bytes& body) {
    Bytes bytes = lead;
    bytes.insert(bytes.end(), body.begin(), body.end());
    const fs::path path = out / folder / name;
    if (!platform::WriteWholeFile(path.string(), bytes)) {
      std::fprintf(stderr, "engine_fuzz_seeds: cannot write %s\n", path.c_str());
      ok = false;
    }
    ++written;
  }
};

std::int32_t Le32(const Bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The readers of the colour data target that take a binary file, by its
// header.
std::vector<std::uint8_t> BinaryReadersOf(const Bytes& file) {
  using namespace fuzz_input;
  if (file.size() < engine::kDataFileHeaderSize) return {};
  const std::string_view signature(reinterpret_cast<const char*>(file.data()),
                                   ::strnlen(reinterpret_cast<const char*>(file.data()), 32));
  const std::int32_t type = Le32(file, 32);
  if (signature == engine::kLutSignature) {
    if (type == 1) return {kRgbLut, kRgbLut | kWithWeights};
    if (type == 2) return {kInkLut};
    if (type == 3) return {kInkWhiteLut};
  }
  if (signature == engine::kCalibrationSignature) return {kCalibration, kCalibrationWhite};
  if (signature == engine::kAutoSettingSignature) return {kAutoSetting};
  if (signature == engine::kGraySignature) return {kGray};
  return {};
}

// The default set holds no type-1 table (they come with custom
// conversions): an identity table at each depth its reader takes, each
// grid point holding its own coordinates on the depth's scale.
void RgbTableSeeds(SeedWriter& seeds) {
  for (const std::int32_t depth : {8, 10, 12, 16}) {
    Bytes table = engine::testing::DataFileHeaderBytes(engine::kLutSignature, 1, depth);
    for (int r = 0; r < engine::kGridPoints; ++r)
      for (int g = 0; g < engine::kGridPoints; ++g)
        for (int b = 0; b < engine::kGridPoints; ++b)
          for (const int k : {r, g, b}) {
            const auto c = static_cast<std::uint32_t>(engine::GridCoordinate(k));
            if (depth == 8) {
              table.push_back(static_cast<std::uint8_t>(c));
              continue;
            }
            const std::uint32_t v = depth == 10 ? c * 4 : depth == 12 ? c * 16 : c * 257;
            table.push_back(static_cast<std::uint8_t>(v));
            table.push_back(static_cast<std::uint8_t>(v >> 8));
          }
    for (const std::uint8_t weights : {0, int{fuzz_input::kWithWeights}})
      seeds.Write("colour_data", "rgb-identity-" + std::to_string(depth) + "-" + std::to_string(weights),
                  {static_cast<std::uint8_t>(fuzz_input::kRgbLut | weights), 0x21, 0x97, 3}, table);
  }
}

void DataFileSeeds(const fs::path& data, SeedWriter& seeds) {
  std::set<std::uint8_t> withTargets;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext.size() < 3 || ext.compare(0, 3, ".vl") != 0) continue;  // the data set's files
    const auto file = platform::ReadWholeFile(entry.path().string());
    if (!file) continue;
    const std::string name = entry.path().filename().string();
    if (ext == ".vlia" || ext == ".vlcp") {
      const std::uint8_t reader = ext == ".vlia" ? fuzz_input::kImproveFile : fuzz_input::kChromaFile;
      for (const std::uint8_t level : {0, 1, 20, 40})
        seeds.Write("curves", name + "-" + std::to_string(level), {reader, level, 3, 7}, *file);
      const auto fromFolder = static_cast<std::uint8_t>(reader | fuzz_input::kFromDataFolder);
      seeds.Write("curves", name + "-folder", {fromFolder, 20, 3, 7}, *file);
      continue;
    }
    if (ext == ".vlw") {
      for (const std::uint8_t level : {0, 3})
        seeds.Write("curves", name + "-" + std::to_string(level), {fuzz_input::kWhiteAdjustText, level, 5, 9}, *file);
      seeds.Write("curves", name + "-folder", {fuzz_input::kWhiteAdjustText | fuzz_input::kFromDataFolder, 3, 5, 1},
                  *file);
      continue;
    }
    for (const std::uint8_t reader : BinaryReadersOf(*file)) {
      for (const std::uint8_t pixels : {0, 0x5A})
        seeds.Write("colour_data", name + "-" + std::to_string(reader) + "-" + std::to_string(pixels),
                    {reader, pixels, static_cast<std::uint8_t>(pixels ^ 0xFF), 1}, *file);
      // Every vector target that converts ink lines, on the first table of
      // each ink kind.
      if ((reader == fuzz_input::kInkLut || reader == fuzz_input::kInkWhiteLut) && withTargets.insert(reader).second)
        for (std::uint8_t target = 1; target <= fuzz_input::kVectorTargetMask; ++target)
          seeds.Write("colour_data", name + "-target-" + std::to_string(target),
                      {static_cast<std::uint8_t>(reader | target << fuzz_input::kVectorTargetShift), 0x33, 0x44, 5},
                      *file);
    }
  }
}

// A page with white, the key colour, a colour ramp and black.
engine::testing::RgbBand Page(std::int32_t width, std::int32_t height) {
  engine::testing::RgbBand band(width, height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      if (x < width / 4)
        band.set(x, y, 255, 255, 255);
      else if (x < width / 2 && y % 3)
        band.set(x, y, kSeedKey[0], kSeedKey[1], kSeedKey[2]);
      else if (y < height / 2)
        band.set(x, y, static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11), 90);
      else
        band.set(x, y, 0, 0, 0);
    }
  return band;
}

// A side file read by a caller that goes wrong in each way the target
// knows (fuzz_input.h).
void FaultyCallSeeds(const std::string& name, std::uint8_t reader, std::uint8_t line, const Bytes& file,
                     SeedWriter& seeds) {
  using namespace fuzz_input;
  for (const std::uint8_t fault : {kSideFourPlanes, kSideSpanNarrower, kSideSpanPastRow, kSideSpanNegative,
                                   kSideNoErrorCode, kSideNoFile, kSideCallAgain})
    seeds.Write("side_files", name + "-call-" + std::to_string(fault), {static_cast<std::uint8_t>(reader | fault), line},
                file);
}

void LayerFileSeeds(const std::string& scratch, SeedWriter& seeds) {
  for (const std::int32_t width : {1, 8, 9, 63, 200}) {
    const std::string path = scratch + "layer.tmp";
    std::int32_t error = 0;
    const intptr_t writer = OpenVLMakeLayerFileParam(path.c_str(), kSeedKey, width, &error);
    if (writer == -1) {
      std::fprintf(stderr, "engine_fuzz_seeds: no layer file of width %d: %d\n", width, error);
      seeds.ok = false;
      continue;
    }
    const engine::testing::RgbBand page = Page(width, 6);
    const bool written = VLMakeLayerFile(writer, page.pixels.data(), &page.info) == 0 &&
                         VLMakeLayerFile(writer, nullptr, &page.info) == 0;  // blank rows
    if (CloseVLMakeLayerFileParam(writer) != 0 || !written) seeds.ok = false;
    if (const auto file = platform::ReadWholeFile(path)) {
      const auto line = static_cast<std::uint8_t>(width - 1);
      seeds.Write("side_files", "layer-" + std::to_string(width), {fuzz_input::kLayerMask, line}, *file);
      if (width == 9) FaultyCallSeeds("layer-9", fuzz_input::kLayerMask, line, *file, seeds);
    }
    platform::DeleteFile(path);
  }
}

// Transparency records as a caller stores them: what a session opened with
// side-file mode 1 sends on its colour stream (stream 0 without white).
void TransparencySeeds(SeedWriter& seeds) {
  for (const std::int32_t width : {4, 33, 64}) {
    ImgProcessJob job = engine::testing::DefaultJob();
    ImgProcessSettings settings = engine::testing::DefaultSettings();
    settings.sideFileMode = 1;
    engine::testing::SpoolCapture spool;
    std::int32_t error = 0;
    const intptr_t session =
        OpenVLImgProcessParam2(&job, &settings, width, spool.user(), engine::testing::SpoolCapture::callback(), &error);
    if (session == -1) {
      seeds.ok = false;
      continue;
    }
    const intptr_t writer = OpenVLMakeTransFileParam2(session, width, 3, 4, &error);
    if (writer != -1) {
      const engine::testing::RgbBand page = Page(width, 8);
      if (VLMakeTransFile2(writer, page.pixels.data(), &page.info, 0) != 0 ||
          VLMakeTransFile2(writer, page.pixels.data(), &page.info, 8) != 0)
        seeds.ok = false;
      (void)CloseVLMakeTransFileParam2(writer);
    } else {
      seeds.ok = false;
    }
    const Bytes records = spool.job();  // before the session's job end
    (void)CloseVLImgProcessParam2(session);
    for (const std::uint8_t white : {0, 1})
      seeds.Write("side_files", "transparency-" + std::to_string(width) + "-" + std::to_string(white),
                  {static_cast<std::uint8_t>(fuzz_input::kTransparency | (white ? fuzz_input::kSideWhite : 0)), 0},
                  records);
    if (width == 33)
      FaultyCallSeeds("transparency-33-1", fuzz_input::kTransparency | fuzz_input::kSideWhite, 0, records, seeds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
  if (argc != 3) {
    std::fprintf(help ? stdout : stderr, "usage: engine_fuzz_seeds DATA_FOLDER OUTPUT_FOLDER\n");
    return help ? 0 : 2;
  }
  const fs::path data = argv[1];
  std::error_code ec;
  if (!fs::is_directory(data, ec)) {
    std::fprintf(stderr, "engine_fuzz_seeds: no data folder %s\n", data.c_str());
    return 1;
  }
  SeedWriter seeds{argv[2]};
  for (const char* folder : {"colour_data", "curves", "side_files"}) fs::create_directories(seeds.out / folder, ec);
  if (!platform::testing::UseScratchSystemRoot()) {
    std::fprintf(stderr, "engine_fuzz_seeds: cannot make a scratch system root\n");
    return 1;
  }
  platform::OverrideModuleFolder("K315ImgPrcs.dll", data.string());
  DataFileSeeds(data, seeds);
  RgbTableSeeds(seeds);
  LayerFileSeeds(platform::testing::FuzzScratchFolder(), seeds);
  TransparencySeeds(seeds);
  std::printf("wrote %d seeds to %s\n", seeds.written, seeds.out.c_str());
  return seeds.ok ? 0 : 1;
}
