// The preview's drawing through its tables, as many pixels at once as the
// processor's 32-bit lanes hold: the counts split from each pixel's word,
// the table values gathered, the colour printed over the garment as a
// saturating subtraction of bytes (ink - (255 - garment)), and the three
// bytes of each pixel stored. The pixels after the last whole vector go
// one at a time. Highway compiles it for every target and picks the best
// one the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "preview/draw_tables_vector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "preview/draw_tables.h"

HWY_BEFORE_NAMESPACE();
namespace viewer {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
static void DrawAny(const DrawTables& tables, const std::uint8_t* cmyk, const std::uint8_t* white, std::uint8_t* bgr,
                    std::size_t pixels) {
  DrawThroughTablesOneByOne(tables, cmyk, white, bgr, pixels);
}
#else
static void DrawAny(const DrawTables& tables, const std::uint8_t* cmyk, const std::uint8_t* white, std::uint8_t* bgr,
                    std::size_t pixels) {
  const hn::ScalableTag<std::uint32_t> d32;
  const hn::RebindToSigned<decltype(d32)> di32;
  const hn::Repartition<std::uint8_t, decltype(d32)> d8;
  const hn::Rebind<std::uint8_t, decltype(d32)> dBytes;  // one white count per 32-bit lane
  const std::size_t lanes = hn::Lanes(d32);
  const auto byteMask = hn::Set(d32, 0xFFu);
  const auto colouredBit = hn::Set(d32, 1u << 24);
  const auto zero = hn::Zero(d32);
  const auto index = [&](auto v) { return hn::BitCast(di32, v); };
  HWY_ALIGN std::uint32_t out[HWY_MAX_BYTES / 4];
  std::size_t i = 0;
  for (; i + lanes <= pixels; i += lanes) {
    const auto counts = hn::LoadU(d32, reinterpret_cast<const std::uint32_t*>(cmyk + 4 * i));
    const auto c = hn::And(counts, byteMask);
    const auto m = hn::And(hn::ShiftRight<8>(counts), byteMask);
    const auto y = hn::And(hn::ShiftRight<16>(counts), byteMask);
    const auto k = hn::ShiftRight<24>(counts);
    const auto black = hn::GatherIndex(d32, tables.black, index(k));
    const auto entryNumber = hn::Add(hn::Add(hn::GatherIndex(d32, tables.cyanEntry, index(hn::Add(c, black))),
                                             hn::GatherIndex(d32, tables.magentaEntry, index(hn::Add(m, black)))),
                                     hn::GatherIndex(d32, tables.yellowEntry, index(hn::Add(y, black))));
    const auto entry = hn::GatherIndex(d32, tables.entries, index(entryNumber));
    const auto coloured = tables.colouredByEntry ? hn::Ne(hn::And(entry, colouredBit), zero) : hn::Ne(counts, zero);
    auto w = white ? hn::PromoteTo(d32, hn::LoadU(dBytes, white + i)) : zero;
    w = hn::IfThenElse(coloured, hn::Add(w, hn::Set(d32, 256u)), w);
    const auto garment = hn::GatherIndex(d32, tables.garment, index(w));
    const auto colour = hn::SaturatedSub(hn::BitCast(d8, entry), hn::Not(hn::BitCast(d8, garment)));
    hn::Store(hn::BitCast(d32, colour), d32, out);
    std::uint8_t* const to = bgr + 3 * i;
    // Four bytes a pixel, each store's fourth byte overwritten by the next
    // pixel's; the last pixel's three alone.
    for (std::size_t lane = 0; lane + 1 < lanes; ++lane) std::memcpy(to + 3 * lane, &out[lane], 4);
    std::memcpy(to + 3 * (lanes - 1), &out[lanes - 1], 3);
  }
  DrawThroughTablesOneByOne(tables, cmyk + 4 * i, white ? white + i : nullptr, bgr + 3 * i, pixels - i);
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace viewer
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace viewer {

HWY_EXPORT(DrawAny);

void DrawThroughTablesOneByOne(const DrawTables& tables, const std::uint8_t* cmyk, const std::uint8_t* white,
                               std::uint8_t* bgr, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i, cmyk += 4, bgr += 3) {
    const std::uint32_t black = tables.black[cmyk[3]];
    const std::uint32_t entry =
        tables.entries[tables.cyanEntry[cmyk[0] + black] + tables.magentaEntry[cmyk[1] + black] +
                       tables.yellowEntry[cmyk[2] + black]];
    const bool coloured = tables.colouredByEntry ? (entry >> 24) != 0 : (cmyk[0] | cmyk[1] | cmyk[2] | cmyk[3]) != 0;
    const std::uint32_t garment = tables.garment[(white ? white[i] : 0) + (coloured ? 256 : 0)];
    for (int channel = 0; channel < 3; ++channel) {
      const int v =
          static_cast<int>(entry >> (8 * channel) & 0xFF) + static_cast<int>(garment >> (8 * channel) & 0xFF) - 255;
      bgr[channel] = static_cast<std::uint8_t>(v > 0 ? v : 0);
    }
  }
}

void DrawThroughTables(const DrawTables& tables, const std::uint8_t* cmyk, const std::uint8_t* white, std::uint8_t* bgr,
                       std::size_t pixels) {
  HWY_DYNAMIC_DISPATCH(DrawAny)(tables, cmyk, white, bgr, pixels);
}

}  // namespace viewer
#endif
