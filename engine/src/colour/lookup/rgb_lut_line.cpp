// ApplyRgbLutLine: a line of pixels through a type-1 table.
//
// Preconditions: `input` and `output` hold `count` pixels in the formats of
// the table's depth (color_lut.h). Every pixel value has a result.
#include <cstring>

#include "color_lut.h"
#include "tetrahedral_kernel.h"
#include "trilinear_kernel.h"

namespace engine {
namespace {

// A pixel with a channel at its maximum, not grey: the largest output
// channel becomes the fix-up value (the later channel on a tie).
template <typename In>
void PurePrimaryFixup(const In in[3], In maximum, std::uint32_t out[3], std::uint32_t fixup) {
  if (in[0] != maximum && in[1] != maximum && in[2] != maximum) return;
  // White (255, 255, 255) passes the test above but leaves here, so it keeps its looked-up values.
  if (in[0] == in[1] && in[1] == in[2]) return;
  int largest = 0;
  // The >= lets a later channel win: (700, 900, 900) at depth 10 becomes (700, 900, 1020).
  for (int ch = 1; ch < 3; ++ch)
    if (out[ch] >= out[largest]) largest = ch;
  out[largest] = fixup;
}

// The line loop shared by all depths: `lookup` supplies the interpolation, while In and Out set
// the pixel sizes. At depths 10 and 12 a pixel grows from 3 bytes to 6, so converting in place
// would overwrite input not yet read.
template <typename In, typename Out, typename Lookup>
void ConvertLine(const void* input, void* output, std::int32_t count, In maximum, std::uint32_t fixup,
                 Lookup lookup) {
  const auto* src = static_cast<const std::uint8_t*>(input);
  auto* dst = static_cast<std::uint8_t*>(output);
  In last[3] = {};
  Out lastOut[3] = {};
  for (std::int32_t i = 0; i < count; ++i) {
    In in[3];
    // The buffers arrive as untyped pointers, so pixels are copied bytewise and 16-bit samples
    // need no alignment.
    std::memcpy(in, src + static_cast<std::size_t>(i) * sizeof in, sizeof in);
    // Only the pixel just before is remembered, so a run of one colour costs one look-up but A, B,
    // A costs three. The i == 0 test is needed because `last` starts as zeros, which would match a
    // black first pixel and skip its look-up.
    if (i == 0 || std::memcmp(in, last, sizeof in) != 0) {
      std::uint32_t out[3];
      lookup(in, out);
      // The fix-up runs before the result is kept, so repeated pixels carry it too.
      PurePrimaryFixup(in, maximum, out, fixup);
      for (int ch = 0; ch < 3; ++ch) lastOut[ch] = static_cast<Out>(out[ch]);
      std::memcpy(last, in, sizeof in);
    }
    std::memcpy(dst + static_cast<std::size_t>(i) * sizeof lastOut, lastOut, sizeof lastOut);
  }
}

}  // namespace

std::int32_t ApplyRgbLutLine(const ColorLut* lut, const void* input, void* output, std::int32_t count) {
  if (lut == nullptr || lut->kind != 1) return kLutBadRgbLine;
  // Only depths 8 and 12 use these weights; depth 10 takes the tetrahedral steps and depth 16
  // works without a table.
  const TrilinearWeightTable* weights = lut->weights.get();
  switch (lut->depth) {
    case 8:
      ConvertLine<std::uint8_t, std::uint8_t>(input, output, count, 255, 255,
                                              [&](const std::uint8_t in[3], std::uint32_t out[3]) {
                                                TrilinearLookup8(lut->grid8.data(), weights, in, out);
                                              });
      break;
    case 10: {
      const TetrahedralStep* steps = TetrahedralSteps();
      // The maximum is on the input scale and the fix-up on the output scale: input 255
      // corresponds to 1020 here, to 4080 at depth 12.
      ConvertLine<std::uint8_t, std::uint16_t>(input, output, count, 255, 1020,
                                               [&](const std::uint8_t in[3], std::uint32_t out[3]) {
                                                 std::uint16_t v[3];
                                                 GridLookup<3>(steps, lut->grid16.data(), in[0], in[1], in[2], v);
                                                 for (int ch = 0; ch < 3; ++ch) out[ch] = v[ch];
                                               });
      break;
    }
    case 12:
      ConvertLine<std::uint8_t, std::uint16_t>(input, output, count, 255, 4080,
                                               [&](const std::uint8_t in[3], std::uint32_t out[3]) {
                                                 TrilinearLookup8(lut->grid16.data(), weights, in, out);
                                               });
      break;
    case 16:
      // The one depth with 16-bit input, so a channel counts as full at 65535 and not at 255.
      ConvertLine<std::uint16_t, std::uint16_t>(input, output, count, 65535, 65535,
                                                [&](const std::uint16_t in[3], std::uint32_t out[3]) {
                                                  TrilinearLookup16(lut->grid16.data(), in, out);
                                                });
      break;
    default:
      // The output keeps its contents and the return value is still 0.
      break;  // no conversion at other depths
  }
  return 0;
}

}  // namespace engine
