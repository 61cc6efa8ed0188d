// The tables a drawing of the preview is made through, and the loop that
// draws a run of pixels through them (the processor's widest vectors,
// chosen at run time; one pixel at a time where it has none).
#pragma once

#include <cstddef>
#include <cstdint>

namespace viewer {

// Colours are packed into a word as B | G << 8 | R << 16.
struct DrawTables {
  // The black added to every colour ink's dots, by black dot count: folded
  // for the standard table, the dots themselves for the matching table.
  const std::uint32_t* black = nullptr;  // 256 entries
  // Entry numbers of the colour table by an ink's dots plus that black,
  // one table per axis (their sum is the entry's number).
  const std::uint32_t* cyanEntry = nullptr;
  const std::uint32_t* magentaEntry = nullptr;
  const std::uint32_t* yellowEntry = nullptr;
  // The colour table's entries; bit 24 set where the entry is not white.
  const std::uint32_t* entries = nullptr;
  // Whether a pixel counts as coloured by its entry (standard) or by having
  // any ink dots at all (matching).
  bool colouredByEntry = true;
  // The garment under every white count: 0..255 bare, 256..511 under a
  // coloured pixel.
  const std::uint32_t* garment = nullptr;  // 512 entries
};

// Draws `pixels` pixels: four counts a pixel from `cmyk`, one from `white`
// (none: every count 0), three bytes (B, G, R) a pixel into `bgr`; each
// colour is its entry printed over the garment: max(0, ink + garment - 255)
// a channel.
void DrawThroughTables(const DrawTables& tables, const std::uint8_t* cmyk, const std::uint8_t* white, std::uint8_t* bgr,
                       std::size_t pixels);
// The same, one pixel at a time.
void DrawThroughTablesOneByOne(const DrawTables& tables, const std::uint8_t* cmyk, const std::uint8_t* white,
                               std::uint8_t* bgr, std::size_t pixels);

}  // namespace viewer
