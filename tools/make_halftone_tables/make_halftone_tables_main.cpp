// px-make-halftone-tables: generates the engine's 600 dpi dither screens and
// its diffusion threshold tables.
//
//   px-make-halftone-tables FOLDER           writes both files into engine/src/halftone
//   px-make-halftone-tables --check FOLDER   exits 1 when they differ
//
// Both outputs are committed under engine/src/halftone; this program is the record of
// how they were made and is rerun only when the rules below change.
//
// Dither screens (dither_screens_fine.inc). The 600 dpi screens have twice
// the rows, columns and shift of the 450/300 dpi screens
// (dither_screens_coarse.inc), so each is the coarse screen at twice the
// size. For every fine cell (i, j) the coarse thresholds are interpolated
// bilinearly at (i / 2 - 1/4, j / 2 - 1/4), reading the coarse matrix as the
// page sees it: columns wrap within a row, and the row below the last is the
// first row moved by the brick shift (W - S columns further right). The fine
// cells are ranked by that value (ties by position), and the threshold
// values 0..254, spread evenly over all cells (value k = k * 255 / cells),
// are handed out in rank order. The first row of each screen is fixed in
// advance; for each of its values the nearest free threshold value is taken
// out first, so the whole screen keeps the even spread.
//
// Threshold tables (threshold_tables.cpp). Each table has 4096 entries, a
// given prefix, a fixed value that a given number of entries hold, and a
// range for the others. The positions after the prefix are shuffled with
// SplitMix64 (seed per table below); the first positions of the shuffle get
// the fixed value until its count is reached, the others the values of the
// range except the fixed value, spread evenly and then shuffled.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "option_parser.h"
#include "dither_screens_coarse.inc"
#include "platform/files/files.h"

namespace {

// ---------------------------------------------------------------- random

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

 private:
  std::uint64_t state_;
};

template <typename T>
void Shuffle(std::vector<T>& items, SplitMix64& random) {
  for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[random.below(i)]);
}

// ---------------------------------------------------------------- screens

struct Screen {
  const char* name;
  int height, width, shift;
  std::span<const std::uint8_t> cells;  // coarse: all cells; fine: first row
};

// The coarse threshold at (y, x) of the page seen through the matrix.
double CoarseAt(const Screen& coarse, int y, int x) {
  const int tile = y >= 0 ? y / coarse.height : -((-y + coarse.height - 1) / coarse.height);
  const int row = y - tile * coarse.height;
  const long column = (static_cast<long>(coarse.width - coarse.shift) * tile + x) % coarse.width;
  const int c = static_cast<int>((column + coarse.width) % coarse.width);
  return coarse.cells[static_cast<std::size_t>(row * coarse.width + c)];
}

double Interpolated(const Screen& coarse, double y, double x) {
  const double fy = std::floor(y), fx = std::floor(x);
  const double dy = y - fy, dx = x - fx;
  const int y0 = static_cast<int>(fy), x0 = static_cast<int>(fx);
  return (1 - dy) * ((1 - dx) * CoarseAt(coarse, y0, x0) + dx * CoarseAt(coarse, y0, x0 + 1)) +
         dy * ((1 - dx) * CoarseAt(coarse, y0 + 1, x0) + dx * CoarseAt(coarse, y0 + 1, x0 + 1));
}

std::vector<int> FineScreen(const Screen& coarse, const Screen& fine) {
  const int cells = fine.height * fine.width;
  std::vector<int> values(static_cast<std::size_t>(cells), -1);

  std::vector<int> free(static_cast<std::size_t>(cells));
  for (int k = 0; k < cells; ++k) free[static_cast<std::size_t>(k)] = k * 255 / cells;
  for (int j = 0; j < fine.width; ++j) {
    const int given = fine.cells[static_cast<std::size_t>(j)];
    values[static_cast<std::size_t>(j)] = given;
    auto nearest = std::min_element(free.begin(), free.end(), [given](int a, int b) {
      return std::abs(a - given) < std::abs(b - given);
    });
    free.erase(nearest);
  }

  std::vector<std::pair<double, int>> ranked;
  for (int i = 1; i < fine.height; ++i)
    for (int j = 0; j < fine.width; ++j)
      ranked.emplace_back(Interpolated(coarse, i / 2.0 - 0.25, j / 2.0 - 0.25), i * fine.width + j);
  std::sort(ranked.begin(), ranked.end());
  for (std::size_t k = 0; k < ranked.size(); ++k)
    values[static_cast<std::size_t>(ranked[k].second)] = free[k];
  return values;
}

constexpr std::uint8_t kFineKFirstRow[] = {248, 247, 211, 151, 51, 9, 5, 12, 55, 154, 204, 240,
                                           249, 246, 210, 150, 51, 8, 4, 11, 54, 154, 203, 239};
constexpr std::uint8_t kFineYFirstRow[] = {239, 207, 159, 95, 111, 167, 215, 247,
                                           241, 209, 161, 97, 113, 169, 217, 249};
constexpr std::uint8_t kFineCFirstRow[] = {
    240, 210, 171, 126, 111, 141, 201, 231, 222, 207, 162, 56,  19,  34,  49,  102, 132,
    115, 85,  24,  2,   9,   39,  62,  145, 173, 181, 150, 68,  75,  90,  188, 233, 248,
    243, 213, 168, 123, 108, 138, 198, 229, 223, 208, 163, 57,  20,  35,  50,  103, 133,
    112, 82,  22,  0,   7,   37,  59,  142, 174, 182, 151, 69,  76,  91,  189, 234, 249};
constexpr std::uint8_t kFineMFirstRow[] = {
    240, 250, 235, 182, 92,  62,  70,  160, 190, 167, 142, 74,  33,  0,   7,   22,  78,
    104, 134, 100, 58,  43,  21,  51,  164, 209, 224, 229, 198, 138, 108, 123, 168, 212,
    242, 248, 233, 181, 90,  60,  68,  158, 188, 166, 144, 76,  35,  1,   8,   23,  80,
    106, 132, 98,  56,  41,  19,  49,  162, 207, 222, 230, 200, 140, 110, 125, 170, 210};

void AppendScreen(std::string& out, const Screen& coarse, const Screen& fine) {
  const std::vector<int> values = FineScreen(coarse, fine);
  char line[160];
  std::snprintf(line, sizeof line,
                "\ninline constexpr int kFine%sHeight = %d, kFine%sWidth = %d, kFine%sShift = %d;\n"
                "inline constexpr std::uint8_t kFine%s[kFine%sHeight * kFine%sWidth] = {\n",
                fine.name, fine.height, fine.name, fine.width, fine.name, fine.shift, fine.name, fine.name,
                fine.name);
  out += line;
  const int perLine = fine.width <= 24 ? fine.width : 17;  // a matrix row on one or more lines
  for (int i = 0; i < fine.height; ++i) {
    for (int j = 0; j < fine.width; ++j) {
      if (j % perLine == 0) out += "   ";
      std::snprintf(line, sizeof line, " %d,", values[static_cast<std::size_t>(i * fine.width + j)]);
      out += line;
      if (j % perLine == perLine - 1 || j == fine.width - 1) out += "\n";
    }
  }
  out += "};\n";
}

std::string DitherScreensFile() {
  std::string out =
      "// Clustered-dot threshold screens for 600 dpi rows: planes K, Y, C, M,\n"
      "// row-major, thresholds 0..254.\n"
      "// Generated by tools/make_halftone_tables from dither_screens_coarse.inc;\n"
      "// do not edit.\n";
  AppendScreen(out, {"K", kCoarseKHeight, kCoarseKWidth, kCoarseKShift, kCoarseK},
               {"K", 12, 24, 12, kFineKFirstRow});
  AppendScreen(out, {"Y", kCoarseYHeight, kCoarseYWidth, kCoarseYShift, kCoarseY},
               {"Y", 16, 16, 0, kFineYFirstRow});
  AppendScreen(out, {"C", kCoarseCHeight, kCoarseCWidth, kCoarseCShift, kCoarseC},
               {"C", 4, 68, 16, kFineCFirstRow});
  AppendScreen(out, {"M", kCoarseMHeight, kCoarseMWidth, kCoarseMShift, kCoarseM},
               {"M", 4, 68, 52, kFineMFirstRow});
  return out;
}

// ---------------------------------------------------------------- thresholds

constexpr int kTableSize = 4096;

struct ThresholdRule {
  std::vector<int> prefix;
  int fixedValue;
  int fixedCount;
  int low, high;
  std::uint64_t seed;
};

std::vector<int> ThresholdTable(const ThresholdRule& rule) {
  std::vector<int> table(rule.prefix);
  table.resize(kTableSize, -1);
  const int prefixFixed = static_cast<int>(std::count(rule.prefix.begin(), rule.prefix.end(), rule.fixedValue));

  SplitMix64 random(rule.seed);
  std::vector<int> positions(kTableSize - rule.prefix.size());
  std::iota(positions.begin(), positions.end(), static_cast<int>(rule.prefix.size()));
  Shuffle(positions, random);

  std::vector<int> range;
  for (int v = rule.low; v <= rule.high; ++v)
    if (v != rule.fixedValue) range.push_back(v);
  const std::size_t fixedLeft = static_cast<std::size_t>(rule.fixedCount - prefixFixed);
  const std::size_t others = positions.size() - fixedLeft;
  std::vector<int> spread(others);
  for (std::size_t k = 0; k < others; ++k) spread[k] = range[k * range.size() / others];
  Shuffle(spread, random);

  for (std::size_t k = 0; k < positions.size(); ++k)
    table[static_cast<std::size_t>(positions[k])] = k < fixedLeft ? rule.fixedValue : spread[k - fixedLeft];
  return table;
}

void AppendTable(std::string& out, const std::vector<int>& table) {
  char item[8];
  for (int i = 0; i < kTableSize; ++i) {
    if (i % 24 == 0) out += "   ";
    std::snprintf(item, sizeof item, " %d,", table[static_cast<std::size_t>(i)]);
    out += item;
    if (i % 24 == 23 || i == kTableSize - 1) out += "\n";
  }
}

std::string ThresholdTablesFile() {
  const ThresholdRule one = {{2, 2, 2, 2, 2, 2, 2, 221, 2, 2, 2, 2, 111, 2, 160, 171,
                              2, 2, 2, 108, 2, 2, 201, 2, 2, 175, 2, 2, 164, 2, 2, 2},
                             2, 2869, 94, 222, 0x7468726573686f6cull};
  const ThresholdRule levels[4] = {
      {{31, 8, 8, 2, 2, 2, 50, 61, 23, 2, 2, 2, 2, 2, 2, 2}, 2, 1812, 0, 63, 0x6c6576656c31ull},
      {{96, 95, 66, 111, 125, 66, 124, 66, 66, 66, 66, 99, 78, 66, 66, 66}, 66, 1791, 64, 127, 0x6c6576656c32ull},
      {{130, 162, 138, 162, 133, 188, 163, 139, 130, 130, 130, 128, 130, 130, 156, 130},
       130, 1812, 128, 191, 0x6c6576656c33ull},
      {{198, 204, 229, 214, 244, 203, 237, 211, 198, 198, 198, 198, 198, 220, 198, 198},
       198, 1838, 192, 255, 0x6c6576656c34ull},
  };
  std::string out =
      "// Threshold tables of the error diffusion: the one-bit and three-level\n"
      "// table and the four tables of the five-level white, 4096 entries each.\n"
      "// Generated by tools/make_halftone_tables; do not edit.\n"
      "#include \"diffusion_tables.h\"\n\n"
      "namespace engine {\n\n"
      "const std::uint8_t kThresholdTable[kThresholdTableSize] = {\n";
  AppendTable(out, ThresholdTable(one));
  out += "};\n\nconst std::uint8_t kLevelThresholdTables[4][kThresholdTableSize] = {\n";
  for (const ThresholdRule& rule : levels) {
    out += "  {\n";
    AppendTable(out, ThresholdTable(rule));
    out += "  },\n";
  }
  out += "};\n\n}  // namespace engine\n";
  return out;
}

constexpr const char* kTool = "px-make-halftone-tables";
constexpr const char* kHelp =
    "usage: px-make-halftone-tables [--check] FOLDER\n"
    "Generates the engine's 600 dpi dither screens (dither_screens_fine.inc) and\n"
    "its diffusion threshold tables (threshold_tables.cpp) into FOLDER, the\n"
    "engine's halftoning sources (engine/src/halftone). Each file is replaced\n"
    "whole.\n"
    "\n"
    "  --check   write nothing; tell whether the files in FOLDER are what it makes\n"
    "  --help    this text\n"
    "\n"
    "exit status: 0 written (with --check: both files are current); 1 a file\n"
    "could not be written (with --check: a file differs or cannot be read); 2 the\n"
    "command line is wrong\n";

}  // namespace

int main(int argc, char** argv) {
  cli::OptionParser line(kTool, kHelp);
  bool check = false;
  line.Flag("--check", check);
  std::string folder;
  if (const auto code = line.ParseOne(argc, argv, "FOLDER", folder)) return *code;
  if (!platform::FolderExists(folder)) {
    std::fprintf(stderr, "%s: no folder %s\n", kTool, folder.c_str());
    return 1;
  }
  const std::pair<std::string, std::string> outputs[] = {
      {folder + "/dither_screens_fine.inc", DitherScreensFile()},
      {folder + "/threshold_tables.cpp", ThresholdTablesFile()},
  };
  int status = 0;
  for (const auto& [path, text] : outputs) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!check) {
      if (!platform::WriteWholeFile(path, bytes)) {
        std::fprintf(stderr, "%s: cannot write %s\n", kTool, path.c_str());
        status = 1;
      }
      continue;
    }
    const auto current = platform::ReadWholeFile(path);
    if (!current) {
      std::fprintf(stderr, "%s: cannot read %s\n", kTool, path.c_str());
      status = 1;
    } else if (!std::equal(current->begin(), current->end(), bytes.begin(), bytes.end())) {
      std::fprintf(stderr, "%s: %s is not what the generator makes\n", kTool, path.c_str());
      status = 1;
    }
  }
  return status;
}
