// The dot totals a print-data job stores, held against the dots its raster
// rows carry, so that a corrupted file does not pass as sound.
#pragma once

#include <cstdint>
#include <string>

#include "viewer/vlp_file.h"

namespace vlp_check {

struct DotTotals {
  std::uint64_t colorRowDots = 0;  // dots of the colour layer's rows
  std::uint64_t whiteRowDots = 0;  // dots of the white and highlight layers' rows
  // What the stored totals would be for these rows (sums of four 32-bit
  // fields, wrapping as the stored ones do).
  std::uint32_t colorExpected = 0;
  std::uint32_t whiteExpected = 0;
  // The totals the job stores.
  std::uint32_t colorStored = 0;
  std::uint32_t whiteStored = 0;
  bool agree = true;
};

// Compares the totals stored in `fields` with the rows' dots of two loads of
// the same job: `whiteLoad` read the first white layer (and the colour
// layer), `highlightLoad` the highlight layer, if the job has one. A
// single-level white row's dot is stored in all four fields of the white
// total, as is every highlight dot; a multi-level white stores each
// bit-plane's dots in one field.
DotTotals CompareDotTotals(const viewer::VlpJobFields& fields, const viewer::VlpRowDots& whiteLoad,
                           const viewer::VlpRowDots* highlightLoad);

// The check of a job that `file` loaded with code 0, the highlight layer
// shown or not as `showHighlight` says: the layer it passed over is read in
// a second load of the same file.
DotTotals CheckDotTotals(const viewer::CVlpFile& file, int showHighlight, int plane);

// The "dot_totals" line's value: "agree", or what disagrees.
std::string DotTotalsText(const DotTotals& totals);

}  // namespace vlp_check
