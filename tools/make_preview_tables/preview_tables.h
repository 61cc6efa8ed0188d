// The preview's colour data, derived from the default data set's ink model:
// the two colour tables and the red tone curve (viewer/preview_curves.h,
// viewer/preview_color_tables.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace previewtables {

struct PreviewTables {
  std::vector<std::uint8_t> standard;  // kColorTableBytes
  std::vector<std::uint8_t> matching;  // kColorTableBytes
  std::array<std::uint8_t, 256> redTone{};
};

// Every entry of a table is the mean of the 8-bit RGB colours whose printed
// dots (printed_dots.h) the viewer looks up there: what the engine printed
// for that entry. Entries no colour reaches take the mean of their reached
// neighbours, nearest first; the viewer's fixed entries are set last.
PreviewTables BuildPreviewTables();

}  // namespace previewtables
