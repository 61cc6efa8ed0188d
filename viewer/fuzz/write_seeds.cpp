// Writes the seed corpus of the parser's fuzz target: small valid jobs of
// every layer kind, built with the tests' job builder, and jobs the engine
// prints in every layer configuration (engine_job_seeds.h).
//
// Usage: vlp_fuzz_seeds OUTPUT_FOLDER DATA_FOLDER
// OUTPUT_FOLDER must exist; DATA_FOLDER holds the default data set (the
// build's bin folder). The engine runs in a scratch system root.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine_job_seeds.h"
#include "platform/files/files.h"
#include "platform/testing/fuzz_scratch.h"
#include "viewer/vlp_file.h"
#include "vlp_builder.h"

namespace {

using viewer::testing::Bytes;
using viewer::testing::VlpBuilder;

// A job with a one-inch platen keeps the buffers, and so each run, small.
VlpBuilder SmallHeader(char letter) {
  VlpBuilder b;
  b.Zeros(8).Start(letter).Resolution(2, 2).Record(51, {2, 0, 0, 0});
  b.DriverSettings(Bytes{0, 0xF1, 0x53, 0x65, 20, 1, 0, 0x20, 0, 20, 1, 0});
  b.WhiteSettings(Bytes{0, 3, 0, 200, 1, 10, 20, 30, 5, 2, 0, 0});
  // The platen is given in dots and has to be at least one inch at the resolution set earlier:
  // code 2 is 600 dpi, so 640 and 1200 both pass.
  b.Platen(640, 1200).Text(52, "P").Record(5, {0, 1}).Text(6, "c").Text(34, "j");
  return b;
}

// One raster row of 80 bytes, one bit per dot, which is the 640 dots of the platen in SmallHeader;
// a wider platen needs a longer row. Every third byte is a multiple of the seed and the rest stay
// zero, so a row mixes short zero runs with changing values. Seed 7 gives 7, 28, 49 at bytes 0, 3,
// 6 and wraps at byte 36 (259 becomes 3); seed 0 gives a blank row.
Bytes Row(std::uint8_t seed) {
  Bytes row(80, 0);
  for (std::size_t i = 0; i < row.size(); i += 3) row[i] = static_cast<std::uint8_t>(seed * (i + 1));
  return row;
}

// Appends the rows of a colour layer; the caller writes ColorStart before it and ColorEnd after
// it. The one flag sets both the announced compression and the encoding of the rows, so the two
// cannot disagree.
void ColourPass(VlpBuilder& b, bool runLength) {
  b.Compress(runLength ? 5 : 0).CRScan(0, 0).LineFeed(380).Record(10, {1});
  // Seeds n to n + 3 give the four inks of a line different data; on the first line the row of
  // code 14 is blank.
  for (std::uint8_t n = 0; n < 3; ++n)
    b.Row(14, Row(n), runLength).Row(15, Row(n + 1), runLength).Row(16, Row(n + 2), runLength).Row(17, Row(n + 3), runLength);
  b.ZeroRaster();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("usage: vlp_fuzz_seeds OUTPUT_FOLDER DATA_FOLDER\n");
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: vlp_fuzz_seeds OUTPUT_FOLDER DATA_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  // Has to come before PrintEngineJobs, which runs the engine.
  if (!platform::testing::UseScratchSystemRoot()) {
    std::fprintf(stderr, "vlp_fuzz_seeds: cannot make a scratch system root\n");
    return 1;
  }
  struct Seed {
    std::string name;
    Bytes bytes;
  };
  std::vector<Seed> seeds;
  {
    // The white layer is opened and closed with nothing in it, so only the colour layer has rows.
    VlpBuilder b = SmallHeader('B');
    b.Record(7, {0}).HeadMoveMode(0).WhiteStart().WhiteEnd().ColorStart();
    ColourPass(b, true);
    b.ColorEnd().DotCounts(61, 0, 0, 0, 0).DotCounts(19, 10, 20, 30, 40).End(1);
    seeds.push_back({"colour-only.vlp", b.bytes()});
  }
  {
    VlpBuilder b = SmallHeader('i');
    b.HeadMoveMode(1).WhiteStart(true).Compress(5).CRScan(2, 4).LineFeed(378).Record(10, {0});
    b.Row(60, Row(7), true).ZeroRaster().Row(60, Row(9), true);
    b.HighlightStart().Compress(5).CRScan(1, 1).LineFeed(378).Row(60, Row(3), true).WhiteEnd();
    b.Record(67, {0, 64, 0, 0}).ColorStart();
    ColourPass(b, false);
    b.ColorEnd().DotCounts(61, 1, 2, 3, 4).DotCounts(19, 5, 6, 7, 8).End(7);
    seeds.push_back({"white-highlight.vlp", b.bytes()});
  }
  {
    // The white layer is built from the four codes the other jobs use for colour rows, not from
    // code 60. The colour layer has no rows and no ColorEnd before the job end.
    VlpBuilder b = SmallHeader('G');
    b.HeadMoveMode(0).WhiteStart(true).Compress(0).LineFeed(378);
    b.Row(14, Row(1), false).Row(15, Row(2), false).Row(16, Row(3), false).Row(17, Row(4), false);
    b.WhiteEnd().ColorStart().End(2);
    seeds.push_back({"multi-level-white.vlp", b.bytes()});
  }
  {
    // Built without SmallHeader: no leading zeros, no layer, and two records with empty payloads.
    VlpBuilder b;
    b.Start('D', 1).Text(3, "Black").DriverSettings(Bytes{1, 2, 3, 4, 3, 4, 1, 0, 1, 5});
    b.Record(4, {2, 0, 0, 0, 0, 0, 0, 0, 0}).Record(39, {}).Record(22, {}).End();
    seeds.push_back({"old-layout.vlp", b.bytes()});
  }
  std::vector<std::string> refused;
  for (vlp_fuzz::EngineJob& job : vlp_fuzz::PrintEngineJobs(argv[2], &refused))
    seeds.push_back({std::move(job.name), std::move(job.bytes)});
  // One refused configuration ends the run before any seed is written; only the first is named.
  for (const std::string& name : refused) {
    std::fprintf(stderr, "vlp_fuzz_seeds: the engine refused the configuration %s\n", name.c_str());
    return 1;
  }
  // Seeds are checked and written one by one, so a failure leaves the earlier files in the folder.
  for (const Seed& seed : seeds) {
    // Every seed is a job the parser accepts.
    viewer::CVlpFile file(seed.name);
    viewer::VlpReader reader(seed.bytes);
    std::string text;
    if (const int code = file.ParseJob(reader, nullptr, &text, 0); code != 0) {
      std::fprintf(stderr, "seed %s is refused: %d %s\n", seed.name.c_str(), code, text.c_str());
      return 1;
    }
    const std::string path = folder + "/" + seed.name;
    if (!platform::WriteWholeFile(path, seed.bytes)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("wrote %zu seeds to %s\n", seeds.size(), folder.c_str());
  return 0;
}
