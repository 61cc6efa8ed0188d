// The check patterns' header values and images.
#include "patterns/check_pattern_designs.h"

#include <string>

namespace maint {
namespace {

// Holds the header values of the four patterns and draws their images from fixed dot coordinates.
// DesignOf picks one of two drawing functions by the spec's id, and a flag selects the variant.
// Both functions size the page from the layout constants, then place text and rectangles into
// separate ink planes. Changing a pitch or an origin therefore moves the page height, the labels
// and the figures together.
constexpr CheckPatternSpec kSpecs[] = {
    {191, "pattern_191", 1200, 0, 'B', "FIRING CHK COLOR", "NewFire.psd", "14x16", "", false, 0x01},
    {192, "pattern_192", 1200, 3, 'F', "FIRING CHK WHITE", "NewFire.psd", "14x16", "", false, 0x02},
    {193, "pattern_193", 1200, 2, 'H', "ALIGN CHK", "SetPosNew_XY.psd", "14x16", "", true, 0x03},
    {198, "pattern_198", 1088, 2, 'H', "", "SetPosNew_XY_ColorColor.psd", "PLTN 14x16", "WHITE", false, 0x03},
};

// Firing page layout (dots): the pattern lies at the platen's right, where
// the sheet of paper is placed.
constexpr std::int32_t kFiringLeft = 3600;
constexpr std::int32_t kFiringTop = 360;
// A ladder starts 96 dots below the row's top and is 720 high, so it ends at 816 and leaves 324
// dots free before the next row.
constexpr std::int32_t kFiringRowPitch = 1140;
constexpr std::int32_t kFiringLadderLeft = kFiringLeft + 480;
// A ladder spans 15 * 24 = 360 dots, which leaves 120 between neighbours. The ninth starts at 4080
// + 8 * 480 = 7920 and so ends within the page width of 8400.
constexpr std::int32_t kFiringLadderPitch = 480;
constexpr std::int32_t kFiringNumberScale = 8;
constexpr std::int32_t kFiringLabelScale = 12;
constexpr std::int32_t kFiringLadderTop = 96;  // below the row's top, under the numbers
// Column 3930 lies between the row labels, which start at 3600 and are at most 132 dots wide, and
// the first ladder at 4080.
constexpr std::int32_t kFiringLineAX = kFiringLeft + 330;
constexpr std::int32_t kFiringLineAWidth = 4;

// Alignment page layout (dots): the matrix in the platen's middle.
constexpr std::int32_t kAlignLeft = 3180;
constexpr std::int32_t kAlignTop = 600;
constexpr std::int32_t kAlignLabelScale = 6;

}  // namespace

// The span points into a constant array of static lifetime, so callers may keep it.
std::span<const CheckPatternSpec> CheckPatternSpecs() { return kSpecs; }

PatternImage DesignFiringPattern(bool whiteHeads) {
  static constexpr int kColorRows[4] = {kPatternK, kPatternM, kPatternC, kPatternY};
  static constexpr const char* kColorNames[4] = {"K", "M", "C", "Y"};
  static constexpr const char* kWhiteNames[4] = {"W1", "W2", "W3", "W4"};
  // The height is 360 + 4 * 1140 + 120 = 5040 rows.
  PatternImage image(kPatternPageWidth, kFiringTop + 4 * kFiringRowPitch + 120);
  const int labelPlane = whiteHeads ? kPatternWhite : kPatternK;
  image.DrawText(labelPlane, kFiringLineAX - 16, kFiringTop - 120, kFiringNumberScale, "A");
  for (int row = 0; row < 4; ++row) {
    // The white variant puts all four rows into the same plane, so only their vertical position
    // tells the heads apart.
    const int plane = whiteHeads ? kPatternWhite : kColorRows[row];
    const std::int32_t top = kFiringTop + row * kFiringRowPitch;
    image.DrawText(plane, kFiringLeft, top + kFiringLadderTop + 300, kFiringLabelScale,
                   whiteHeads ? kWhiteNames[row] : kColorNames[row]);
    // The line A: one straight line through the four rows, each head
    // printing its part.
    image.FillRect(plane, kFiringLineAX, top, kFiringLineAWidth, kFiringRowPitch);
    for (int n = 1; n <= 9; ++n) {
      const std::int32_t left = kFiringLadderLeft + (n - 1) * kFiringLadderPitch;
      const std::string number(1, static_cast<char>('0' + n));
      const std::int32_t ladderWidth = kFiringLines * kFiringLinePitch;
      // Centres the digit over its ladder: one character at scale 8 is 40 dots wide, so it starts
      // (360 - 40) / 2 = 160 dots in.
      image.DrawText(plane, left + (ladderWidth - PatternImage::TextWidth(kFiringNumberScale, number)) / 2, top,
                     kFiringNumberScale, number);
      for (std::int32_t band = 0; band < kFiringLadderRows / kFiringBandRows; ++band) {
        // Even bands stay in place and odd ones move by n - 5: 4 dots left in ladder 1, none in
        // ladder 5, 4 dots right in ladder 9. The shift stays far below the line pitch of 24, so
        // neighbouring lines cannot touch.
        const std::int32_t shift = band % 2 ? n - 5 : 0;
        for (std::int32_t line = 0; line < kFiringLines; ++line)
          image.FillRect(plane, left + line * kFiringLinePitch + shift, top + kFiringLadderTop + band * kFiringBandRows,
                         kFiringLineWidth, kFiringBandRows);
      }
    }
  }
  return image;
}

PatternImage DesignAlignmentPattern(bool serviceMode) {
  PatternImage image(kPatternPageWidth, kAlignTop + kAlignCells * kAlignPitch + 120);
  const int labelPlane = serviceMode ? kPatternK : kPatternWhite;
  // The inset is (180 - 120) / 2 = 30 dots on each side. It must stay larger than the greatest
  // shift of 12, or a black square would leave its cell.
  const std::int32_t inset = (kAlignPitch - kAlignSquare) / 2;
  const std::int32_t labelHeight = 7 * kAlignLabelScale;
  const std::int32_t matrixWidth = kAlignCells * kAlignPitch;
  image.DrawText(labelPlane, kAlignLeft + matrixWidth / 2 - 15, kAlignTop - 240, kAlignLabelScale, "X");
  image.DrawText(labelPlane, kAlignLeft - 320, kAlignTop + matrixWidth / 2 - labelHeight / 2, kAlignLabelScale, "Y");
  for (std::int32_t i = 0; i < kAlignCells; ++i) {
    // Column i shows the number 6 - i; its coded value is 2i - 12.
    const std::string shown = std::to_string(6 - i);
    const std::int32_t cellX = kAlignLeft + i * kAlignPitch;
    const std::int32_t cellY = kAlignTop + i * kAlignPitch;
    const std::int32_t textWidth = PatternImage::TextWidth(kAlignLabelScale, shown);
    image.DrawText(labelPlane, cellX + (kAlignPitch - textWidth) / 2, kAlignTop - 30 - labelHeight, kAlignLabelScale,
                   shown);
    // The row labels are right-aligned, ending 30 dots left of the matrix, so that "6" and "-6"
    // finish at the same column.
    image.DrawText(labelPlane, kAlignLeft - 30 - textWidth, cellY + (kAlignPitch - labelHeight) / 2, kAlignLabelScale,
                   shown);
  }
  for (std::int32_t i = 0; i < kAlignCells; ++i) {
    for (std::int32_t j = 0; j < kAlignCells; ++j) {
      const std::int32_t x = kAlignLeft + i * kAlignPitch + inset;
      const std::int32_t y = kAlignTop + j * kAlignPitch + inset;
      image.FillRect(kPatternWhite, x, y, kAlignSquare, kAlignSquare);
      // The shift runs from -12 at index 0 through 0 at index 6 to +12 at index 12. The white
      // square keeps its dots under the black one, because the two lie in different planes.
      image.FillRect(kPatternK, x + 2 * i - 12, y + 2 * j - 12, kAlignSquare, kAlignSquare);
    }
  }
  return image;
}

PatternImage DesignOf(const CheckPatternSpec& spec) {
  switch (spec.id) {
    case 191: return DesignFiringPattern(false);
    case 192: return DesignFiringPattern(true);
    case 198: return DesignAlignmentPattern(true);
    // Pattern 193 is drawn here, as is any id without a case of its own.
    default: return DesignAlignmentPattern(false);
  }
}

}  // namespace maint
