// The 5 x 7 dot glyphs that label the check patterns: digits, the minus
// sign and the letters of the head and axis names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace maint {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
// Advance from one character to the next, in glyph dots.
inline constexpr int kGlyphAdvance = 6;

// Seven rows of five dots, the leftmost dot in bit 4; none for a character
// the font lacks.
std::optional<std::array<std::uint8_t, kGlyphHeight>> Glyph(char c);

}  // namespace maint
