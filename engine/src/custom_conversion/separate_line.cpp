// The separation's per-pixel rules, one line at a time.
//
// Preconditions of the kernels: every plane holds start + count values;
// inputs are clamped to 0..1020 so every curve index stays in range.
// Arithmetic is unsigned 32-bit where the rules multiply (no product
// exceeds 4080 x 1020 x 1020 < 2^32), divisions truncate.
#include <algorithm>
#include <array>

#include "separation_table.h"

namespace engine {

namespace {

constexpr std::uint32_t kTop = kSeparationTop;
constexpr std::uint32_t kInkTop = 4080;
constexpr std::uint16_t kFullInk = 65280;

struct Inks {
  std::uint32_t k, y, c, m, w;
};

struct Complements {
  std::uint32_t c, m, y, k, x;
};

Complements ComplementsOf(const std::uint16_t* rgb) {
  Complements p;
  p.c = kTop - std::min<std::uint32_t>(rgb[0], kTop);
  p.m = kTop - std::min<std::uint32_t>(rgb[1], kTop);
  p.y = kTop - std::min<std::uint32_t>(rgb[2], kTop);
  p.k = std::min({p.c, p.m, p.y});
  p.x = std::max({p.c, p.m, p.y});
  return p;
}

Inks Mode4(const Complements& p) { return {4 * p.k, 4 * (p.y - p.k), 4 * (p.c - p.k), 4 * (p.m - p.k), 0}; }

Inks Mode5(const Complements& p) {
  auto on = [](std::uint32_t v) -> std::uint32_t { return v >= 512 ? kFullInk : 0; };
  return {on(p.k), on(p.y - p.k), on(p.c - p.k), on(p.m - p.k), 0};
}

// (1020 - k) x and that minus (x - k) k; the second is at least (x - k)^2,
// so never 0 off the grey axis.
struct Spread {
  std::uint32_t a, b;
};
Spread SpreadOf(const Complements& p) {
  const std::uint32_t a = (kTop - p.k) * p.x;
  return {a, a - (p.x - p.k) * p.k};
}

Inks Mode1(const Complements& p) {
  Inks out{p.k, 4 * p.y, 4 * p.c, 4 * p.m, 0};
  if (p.x == p.k) {
    out.c -= p.k;
    out.m -= p.k;
    out.y -= p.k;
  } else if (p.k != 0) {
    const Spread s = SpreadOf(p);
    auto spread = [&](std::uint32_t v) { return std::min(kInkTop, (4 * v - p.k) * s.a / s.b); };
    out.c = spread(p.c);
    out.m = spread(p.m);
    out.y = spread(p.y);
  }
  return out;
}

Inks Mode2(const Complements& p, const SeparationCurve& blend) {
  Inks out{4 * p.k, 4 * p.y, 4 * p.c, 4 * p.m, 0};
  if (p.x == p.k) {
    out.c = out.m = out.y = 0;
  } else if (p.k != 0) {
    const Spread s = SpreadOf(p);
    const std::uint32_t w = blend[p.k];
    auto mix = [&](std::uint32_t v) {
      const std::uint32_t plain = 4 * v - 4 * p.k;
      return w * plain / kTop + (kTop - w) * std::min(kInkTop, plain * s.a / s.b) / kTop;
    };
    out.c = mix(p.c);
    out.m = mix(p.m);
    out.y = mix(p.y);
  }
  return out;
}

// Mode 0: grey balance through the Gray curves.
Inks Mode0(const Complements& p, const SeparationTable& t) {
  if (p.c == p.m && p.m == p.y) return {t.grayK[p.c], t.grayY[p.c], t.grayC[p.c], t.grayM[p.c], 0};

  const SeparationCurve* gx;
  if (p.c < p.m)
    gx = p.y >= p.m ? &t.grayY : &t.grayM;
  else
    gx = p.y >= p.c ? &t.grayY : &t.grayC;
  const std::uint32_t d = 6 * p.c + 3 * p.m + p.y;

  std::uint32_t f = 0;  // share of plain black, percent
  if (d > 6120) {
    f = d <= 8159 ? (d - 6120) * 100 / 2040 : 100;
    if (p.x - p.k < 200) f = f * (p.x - p.k) / 200;
  }
  const std::uint32_t n = d > 6120 ? (100 - f) * p.k / 100 : p.k;

  Inks out{0, 4 * p.y, 4 * p.c, 4 * p.m, 0};
  if (p.k != 0) {
    // a / 4 is the curve's ink for the grey component, as a complement.
    // Gray files keep it at most x; a curve above that is held at x, which
    // leaves the colours at their curve values (H = 0) instead of letting a
    // negative weight wrap. Below k nothing needs holding: for a / 4 <= x,
    // I = (a / 4 - k)(x - k) + H is at least (x - k)^2, so it is 0 only on
    // the grey axis, where every numerator 4v - 4k is 0 as well.
    const std::int64_t a4 = std::min<std::uint32_t>((*gx)[n] / 4u, p.x);
    const std::int64_t k = p.k, x = p.x;
    const std::int64_t h = (x - a4) * (kTop - k);
    const std::int64_t i = (a4 - k) * (x - k) + h;
    auto balance = [&](std::uint32_t v, const SeparationCurve& g) {
      // (4v - 4k) H <= 4080 x 1020 x 1020: the quotient of the unsigned
      // 32-bit rule.
      const std::int64_t spread = i > 0 ? (4 * std::int64_t{v} - 4 * k) * h / i : 0;
      return std::min<std::uint32_t>(kInkTop, static_cast<std::uint32_t>(spread) + g[n]);
    };
    out.c = balance(p.c, t.grayC);
    out.m = balance(p.m, t.grayM);
    out.y = balance(p.y, t.grayY);
  }
  out.k = d > 6120 ? (t.grayK[p.k] * (100 - f) + f * 4 * p.k) / 100 : t.grayK[p.k];
  return out;
}

Inks SeparatePixel(const SeparationTable& t, const Complements& p) {
  switch (t.mode) {
    case 0: return Mode0(p, t);
    case 1: return Mode1(p);
    case 2: return Mode2(p, t.blend);
    case 3: {
      Inks out = Mode0(p, t);
      out.w = 4 * (kTop - p.k);
      return out;
    }
    case 4: return Mode4(p);
    default: return Mode5(p);
  }
}

}  // namespace

std::int32_t SeparateLine(const SeparationTable* table, const std::uint16_t* rgb,
                          std::span<std::uint16_t* const> planes, std::int32_t count, std::int32_t start) {
  if (!table || planes.size() < 4 || count < 0 || start < 0 || (count > 0 && !rgb)) return kSeparationBadLine;
  if (table->mode < 0 || table->mode > 5) return kSeparationBadMode;
  std::uint16_t* const k = planes[0] + start;
  std::uint16_t* const y = planes[1] + start;
  std::uint16_t* const c = planes[2] + start;
  std::uint16_t* const m = planes[3] + start;
  std::uint16_t* const w = table->mode == 3 && planes.size() >= 5 ? planes[4] + start : nullptr;

  // Modes 0 to 3 reuse the previous pixel's inks for an equal pixel.
  const bool cached = table->mode <= 3;
  bool havePrevious = false;
  std::array<std::uint16_t, 3> previous{};
  Inks inks{};
  for (std::int32_t j = 0; j < count; ++j, rgb += 3) {
    if (!cached || !havePrevious || rgb[0] != previous[0] || rgb[1] != previous[1] || rgb[2] != previous[2]) {
      inks = SeparatePixel(*table, ComplementsOf(rgb));
      previous = {rgb[0], rgb[1], rgb[2]};
      havePrevious = true;
    }
    k[j] = static_cast<std::uint16_t>(inks.k);
    y[j] = static_cast<std::uint16_t>(inks.y);
    c[j] = static_cast<std::uint16_t>(inks.c);
    m[j] = static_cast<std::uint16_t>(inks.m);
    if (w) w[j] = static_cast<std::uint16_t>(inks.w);
  }
  return 0;
}

}  // namespace engine
