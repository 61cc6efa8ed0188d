// The dot-count file "C:\PinDot.csv".
#include "pin_dot_file.h"

#include <cstdio>

#include "platform/files/files.h"

namespace engine {
namespace {

// Turns four dot-count tables into CR LF text and writes it as one whole file. The enum maps each
// ink to its table index, so columns come out C, M, Y, K from tables ordered K, Y, C, M.
enum Plane { K = 0, Y = 1, C = 2, M = 3 };

}  // namespace

std::string PinDotText(std::span<const DotTable, 4> t) {
  std::string text;
  text.reserve(40 * (kNozzles + 1));
  char line[160];
  std::snprintf(line, sizeof line, "C All,%u,,M All,%u,,Y All,%u,,K All,%u\r\n", t[C][kDotTotal],
                t[M][kDotTotal], t[Y][kDotTotal], t[K][kDotTotal]);
  text += line;
  for (int n = 1; n <= kNozzles; ++n) {
    // Labels count nozzles from 1 but table entries from 0: the line for nozzle 128 reads entry
    // 127.
    const auto k = static_cast<std::size_t>(n - 1);
    std::snprintf(line, sizeof line, "C%d,%u,,M%d,%u,,Y%d,%u,,K%d,%u\r\n", n, t[C][k], n, t[M][k], n, t[Y][k], n,
                  t[K][k]);
    text += line;
  }
  return text;
}

void WritePinDotFile(std::span<const DotTable> colorTables) {
  if (colorTables.size() < 4) return;
  const std::string text = PinDotText(colorTables.first<4>());
  platform::WriteWholeFile(kPinDotFilePath, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
