// The wizard's pictures: the printer's front with its platens, and the
// firing print examples, drawn into pixel images.
#include "wizard/wizard_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "patterns/pattern_font.h"

namespace maint {
namespace ui = platform::ui;
namespace {

// Draws the wizard's pictures in code, so no image resources are loaded. WizardPicture maps an
// identifier to one of two scenes, the printer's front or a firing example, and each scene draws
// on a Painter and takes the finished image out of it. Shapes are painted in order and later ones
// cover earlier ones, so the sequence of calls decides what is visible. LoadWizardBitmap turns the
// image into a bitmap handle that the caller owns.
constexpr ui::ColorRef kBack = ui::Rgb(255, 255, 255);
constexpr ui::ColorRef kBody = ui::Rgb(200, 200, 205);
constexpr ui::ColorRef kEdge = ui::Rgb(90, 90, 100);
constexpr ui::ColorRef kPlaten = ui::Rgb(150, 150, 155);
constexpr ui::ColorRef kRed = ui::Rgb(230, 0, 0);
constexpr ui::ColorRef kInk = ui::Rgb(20, 20, 20);
constexpr ui::ColorRef kGarment = ui::Rgb(40, 40, 60);

// A pixel canvas stored row by row. Rectangles include their left and top edges and exclude the
// right and bottom ones.
class Painter {
 public:
  Painter(int width, int height, ui::ColorRef fill) {
    image_.width = width;
    image_.height = height;
    image_.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  }
  void Dot(int x, int y, ui::ColorRef c) {
    // The other shapes all end up here, so this one test clips them and they may cross the image's
    // edge.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    image_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)] = c;
  }
  void Fill(int x0, int y0, int x1, int y1, ui::ColorRef c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Dot(x, y, c);
  }
  // The border grows inwards from the rectangle, so a wider frame keeps its outer size.
  void Frame(int x0, int y0, int x1, int y1, ui::ColorRef c, int width = 1) {
    Fill(x0, y0, x1, y0 + width, c);
    Fill(x0, y1 - width, x1, y1, c);
    Fill(x0, y0, x0 + width, y1, c);
    Fill(x1 - width, y0, x1, y1, c);
  }
  void Text(int x, int y, std::string_view text, ui::ColorRef c, int scale = 1) {
    for (char ch : text) {
      // A character without a glyph draws nothing but still advances, leaving a gap. In a glyph
      // row, bit 0x10 is the leftmost column.
      if (const auto glyph = Glyph(ch))
        for (int row = 0; row < kGlyphHeight; ++row)
          for (int col = 0; col < kGlyphWidth; ++col)
            if ((*glyph)[static_cast<std::size_t>(row)] & (0x10 >> col))
              Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c);
      x += kGlyphAdvance * scale;
    }
  }
  void Circle(int cx, int cy, int r, ui::ColorRef c) {
    for (int y = -r - 1; y <= r + 1; ++y)
      for (int x = -r - 1; x <= r + 1; ++x) {
        // Squared distances avoid a root. For r = 14, dots from 13 * 13 = 169 to 15 * 15 = 225 are
        // set, a ring about two pixels thick.
        const int d = x * x + y * y;
        if (d >= (r - 1) * (r - 1) && d <= (r + 1) * (r + 1)) Dot(cx + x, cy + y, c);
      }
  }
  // An arrow pointing down at (x, y).
  void ArrowDown(int x, int y, ui::ColorRef c) {
    Fill(x - 2, y - 22, x + 3, y - 8, c);
    // The head starts 17 pixels wide at y - 8 and loses one pixel on each side per row, so the
    // last row is the single pixel (x, y).
    for (int i = 0; i < 9; ++i) Fill(x - 8 + i, y - 8 + i, x + 9 - i, y - 7 + i, c);
  }
  // Moves the pixels out, so it must be the last call on a painter.
  ui::Image Take() { return std::move(image_); }

 private:
  ui::Image image_;
};

// In the firing pictures white paper goes with the colour heads and black paper with the white
// ones.
enum class OnPlaten { Nothing, WhitePaper, BlackPaper, Garment };

// The printer's front, 205 x 95: the body, the two platens and the panel of
// each side; what lies on the chosen platen; an arrow at that side's panel
// or on its platen.
ui::Image PrinterFront(bool right, OnPlaten what, bool arrowAtPanel, bool cornerMark) {
  Painter p(205, 95, kBack);
  p.Fill(8, 30, 197, 88, kBody);
  p.Frame(8, 30, 197, 88, kEdge);
  for (int side = 0; side < 2; ++side) {
    // Both sides share one layout, placed relative to the platen's left edge: 20 for left, 110 for
    // right.
    const int x0 = side == 0 ? 20 : 110;
    p.Fill(x0, 44, x0 + 75, 70, kPlaten);
    p.Frame(x0, 44, x0 + 75, 70, kEdge);
    p.Fill(x0 + 25, 76, x0 + 50, 84, ui::Rgb(60, 120, 60));  // the panel
    p.Text(x0 + 33, 77, side == 0 ? "L" : "R", kBack);
  }
  const int x0 = right ? 110 : 20;
  switch (what) {
    case OnPlaten::Nothing:
      break;
    case OnPlaten::WhitePaper:
    case OnPlaten::BlackPaper:
      // The paper ends flush with the platen's right edge and starts 4 pixels above it.
      p.Fill(x0 + 45, 40, x0 + 75, 66, what == OnPlaten::WhitePaper ? kBack : kInk);
      p.Frame(x0 + 45, 40, x0 + 75, 66, kEdge);
      break;
    case OnPlaten::Garment:
      // The garment reaches 4 pixels past the platen on both sides and hides it completely.
      p.Fill(x0 - 4, 38, x0 + 79, 74, kGarment);
      p.Fill(x0 + 8, 32, x0 + 67, 38, kGarment);
      break;
  }
  // Drawn after the paper, so that the red square stays visible around its top right corner.
  if (cornerMark) p.Frame(x0 + 69, 40, x0 + 79, 50, kRed, 2);
  // Both arrows stand on the platen's centre column. One ends at y = 74, just above the panel at
  // 76; the other ends at 36, near the platen's top.
  if (arrowAtPanel)
    p.ArrowDown(x0 + 37, 74, kRed);
  else
    p.ArrowDown(x0 + 37, 36, kRed);
  return p.Take();
}

// Nine numbered firing patterns; `smoothest` is circled and `straight`
// says whether the line marked A is a single straight line.
ui::Image FiringExample(int width, int height, int smoothest, bool straight, bool circle) {
  Painter p(width, height, kBack);
  // Ten pixels stay free on each side: a width of 462 gives (462 - 20) / 9 = 49 pixels per
  // pattern.
  const int cell = (width - 20) / 9;
  for (int n = 1; n <= 9; ++n) {
    const int x = 10 + (n - 1) * cell;
    p.Text(x + cell / 2 - 5, 10, std::string(1, static_cast<char>('0' + n)), kInk, 2);
    // Patterns get rougher with their distance from the smoothest one.
    const int roughness = std::abs(n - smoothest);
    for (int y = 34; y < height - 50; y += 4)
      for (int i = 0; i < cell - 12; ++i) {
        // A fixed formula instead of random numbers, so the picture is the same each time. The
        // offset runs from -1 to `roughness`: with roughness 3, i = 1 and y = 34, 109 % 5 - 1 = 3
        // pixels down.
        const int jitter = roughness == 0 ? 0 : ((i * 7 + y * 3) % (roughness + 2)) - 1;
        p.Dot(x + 6 + i, y + jitter, kInk);
        p.Dot(x + 6 + i, y + 1 + jitter, kInk);
      }
    if (circle && n == smoothest) p.Circle(x + cell / 2, 17, 14, kRed);
  }
  const int lineY = height - 30;
  p.Text(10, lineY - 3, "A", kInk, 2);
  for (int x = 30; x < width - 10; ++x) {
    // The broken line drops 4 pixels in every other block of 40 columns: x = 30..39 is level,
    // 40..79 is lowered, 80..119 is level again.
    const int offset = straight ? 0 : ((x / 40) % 2) * 4;
    p.Fill(x, lineY + offset, x + 1, lineY + offset + 2, kInk);
  }
  return p.Take();
}

}  // namespace

ui::Image WizardPicture(int id) {
  switch (id) {
    case kPicFirePaperColourLeft: return PrinterFront(false, OnPlaten::WhitePaper, false, true);
    case kPicFirePaperWhiteHeadsLeft: return PrinterFront(false, OnPlaten::BlackPaper, false, true);
    case kPicFirePaperColourRight: return PrinterFront(true, OnPlaten::WhitePaper, false, true);
    case kPicFirePaperWhiteHeadsRight: return PrinterFront(true, OnPlaten::BlackPaper, false, true);
    case kPicFirePanelColourLeft: return PrinterFront(false, OnPlaten::WhitePaper, true, false);
    case kPicFirePanelWhiteLeft: return PrinterFront(false, OnPlaten::BlackPaper, true, false);
    case kPicFirePanelColourRight: return PrinterFront(true, OnPlaten::WhitePaper, true, false);
    case kPicFirePanelWhiteRight: return PrinterFront(true, OnPlaten::BlackPaper, true, false);
    case kPicPosGarmentLeft: return PrinterFront(false, OnPlaten::Garment, false, false);
    case kPicPosGarmentRight: return PrinterFront(true, OnPlaten::Garment, false, false);
    case kPicPosPanelLeft: return PrinterFront(false, OnPlaten::Garment, true, false);
    case kPicPosPanelRight: return PrinterFront(true, OnPlaten::Garment, true, false);
    // The third number is the smoothest pattern: 2 here, circled; the good and bad examples use 5
    // and 1 without a circle.
    case kPicExamplePatterns: return FiringExample(462, 196, 2, true, true);
    case kPicExampleGood: return FiringExample(462, 203, 5, true, false);
    case kPicExampleBad: return FiringExample(460, 198, 1, false, false);
    default: return {};
  }
}

ui::BitmapHandle LoadWizardBitmap(int id) {
  const ui::Image image = WizardPicture(id);
  // An unknown identifier ends here with a null handle, and CreateBitmap never gets an image
  // without pixels.
  if (image.pixels.empty()) return {};
  return ui::CreateBitmap(image);
}

}  // namespace maint
