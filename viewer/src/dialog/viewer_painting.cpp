// The viewer's painting: separators, the preview with rulers, the swatches.
#include "viewer_painting.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/painting.h"
#include "platform/ui/window.h"
#include "viewer/viewer_controls.h"
#include "viewer_layout.h"
#include "viewer_templates.h"

namespace viewer {

namespace ui = platform::ui;

namespace {

constexpr int kRulerLabels[] = {kIdRulerBottomZero, kIdRulerBottomRight, kIdRulerBottomLeft,
                                kIdRulerRightZero,  kIdRulerRightTop,    kIdRulerRightBottom};
constexpr int kBackgroundGroup[] = {kIdBackgroundLabel, kIdBackgroundSwatch, kIdChange, kIdShowWhite,
                                    kIdShowHighlight};

// The platen the area stands for, in inches.
constexpr float kAreaWidthInch = 16.0f;
constexpr float kAreaHeightInch = 18.0f;

void HideRulerLabels(ui::Hwnd dialog) {
  for (const int id : kRulerLabels) ShowItemIfChanged(dialog, id, false);
}

// Digits and the minus sign are ASCII, so widening them one by one gives valid UTF-16. The text is
// compared first because this runs during painting, where setting an equal text would cause
// another repaint.
void SetLabel(ui::Hwnd dialog, int id, int number) {
  const std::string digits = std::to_string(number);
  const std::u16string text(digits.begin(), digits.end());
  if (ui::GetDlgItemText(dialog, id) != text) ui::SetDlgItemText(dialog, id, text);
}

// A label centred horizontally on `x`, its top at `top`.
void PlaceCentredOn(ui::Hwnd dialog, int id, int x, int top) {
  PlaceItem(dialog, id, x - ItemRect(dialog, id).width() / 2, top);
}
// A label at `left`, centred vertically on `y`.
void PlaceMiddleOn(ui::Hwnd dialog, int id, int left, int y) {
  PlaceItem(dialog, id, left, y - ItemRect(dialog, id).height() / 2);
}

// A dark line with a light one directly below it looks like a groove cut into the dialog.
void EtchedLine(ui::Canvas& canvas, int y, int left, int right) {
  canvas.SetPen(ui::Pen{ui::GetSysColor(ui::COLOR_BTNSHADOW), 1});
  canvas.Line({left, y}, {right, y});
  canvas.SetPen(ui::Pen{ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT), 1});
  canvas.Line({left, y + 1}, {right, y + 1});
}

// The midpoint between the bottom of control `upper` and the top of `lower`.
int Between(ui::Hwnd dialog, int upper, int lower) {
  return (ItemRect(dialog, upper).bottom + ItemRect(dialog, lower).top) / 2;
}

// Draws one tick per inch from the centre outwards on all four sides. The half size is cut to
// whole inches: a platen 18 inches high gives ticks from -9 to 9, nineteen in all. The platen
// sizes are divisors here and must not be zero.
void DrawRulers(ui::Canvas& canvas, const ui::Rect& image, const VlpJobFields& f) {
  const int h = static_cast<int>(f.platenHeightInch / 2);
  const int w = static_cast<int>(f.platenWidthInch / 2);
  const int cx = (image.left + image.right) / 2;
  const int cy = (image.top + image.bottom) / 2;
  // The centre and the two ends get long ticks of 10 pixels, the others 5. The tests before the
  // remainder keep a half of 0 from being a divisor.
  auto length = [](int i, int half) { return i == 0 || half == 0 || i % half == 0 ? 10 : 5; };
  for (int i = -h; i <= h; ++i) {
    // Multiplied before dividing, so the rounding does not add up along the ruler. For 360 pixels
    // and 16 inches an inch is 22.5 pixels, and ticks 1 and -1 land 22 pixels either side of the
    // centre.
    const int y = cy + static_cast<int>(static_cast<float>(i) * static_cast<float>(image.height()) / f.platenHeightInch);
    const int len = length(i, h);
    // Ticks start on the one-pixel frame that PaintPreview draws just outside the image.
    canvas.Line({image.left - 1, y}, {image.left - 1 - len, y});
    canvas.Line({image.right, y}, {image.right + len, y});
  }
  for (int i = -w; i <= w; ++i) {
    const int x = cx + static_cast<int>(static_cast<float>(i) * static_cast<float>(image.width()) / f.platenWidthInch);
    const int len = length(i, w);
    canvas.Line({x, image.top - 1}, {x, image.top - 1 - len});
    canvas.Line({x, image.bottom}, {x, image.bottom + len});
  }
}

void PlaceRulerLabels(ui::Hwnd dialog, const ui::Rect& image, const VlpJobFields& f) {
  const int h = static_cast<int>(f.platenHeightInch / 2);
  const int w = static_cast<int>(f.platenWidthInch / 2);
  const int cx = (image.left + image.right) / 2;
  const int cy = (image.top + image.bottom) / 2;
  // One pixel more than the longest tick, so the numbers do not touch the ruler.
  const int below = image.bottom + 11;
  auto xAt = [&](int i) { return cx + static_cast<int>(static_cast<float>(i) * static_cast<float>(image.width()) / f.platenWidthInch); };
  auto yAt = [&](int i) { return cy + static_cast<int>(static_cast<float>(i) * static_cast<float>(image.height()) / f.platenHeightInch); };
  SetLabel(dialog, kIdRulerBottomZero, 0);
  SetLabel(dialog, kIdRulerBottomLeft, -w);
  SetLabel(dialog, kIdRulerBottomRight, w);
  SetLabel(dialog, kIdRulerRightZero, 0);
  SetLabel(dialog, kIdRulerRightTop, h);
  SetLabel(dialog, kIdRulerRightBottom, -h);
  PlaceCentredOn(dialog, kIdRulerBottomZero, cx, below);
  PlaceCentredOn(dialog, kIdRulerBottomLeft, xAt(-w), below);
  PlaceCentredOn(dialog, kIdRulerBottomRight, xAt(w), below);
  PlaceMiddleOn(dialog, kIdRulerRightZero, image.right + 10, cy);
  // Screen y grows downwards, so the positive number belongs at yAt(-h) and the negative one at
  // yAt(h).
  PlaceMiddleOn(dialog, kIdRulerRightTop, image.right + 10, yAt(-h));
  PlaceMiddleOn(dialog, kIdRulerRightBottom, image.right + 10, yAt(h));
  // Shown after they have been placed, so that a hidden label does not appear at its old position
  // first.
  for (const int id : kRulerLabels) ShowItemIfChanged(dialog, id, true);
}

// The background group under the left ruler number.
void PlaceBackgroundGroup(ui::Hwnd dialog, const VlpJobFields& f) {
  // Relies on PlaceRulerLabels having moved this label for the current image.
  const ui::Rect anchor = ItemRect(dialog, kIdRulerBottomLeft);
  const ui::Rect label = ItemRect(dialog, kIdBackgroundLabel);
  const int left = anchor.left - (f.platenHeightInch == 8.0f ? 20 : 0);
  const int dx = left - label.left;
  const int dy = anchor.top + 20 - label.top;
  // When the first label is already in place the whole group is left alone, which keeps painting
  // from moving controls again. Otherwise all members shift by the same offset and keep their
  // arrangement.
  if (dx == 0 && dy == 0) return;
  for (const int id : kBackgroundGroup) {
    const ui::Rect r = ItemRect(dialog, id);
    PlaceItem(dialog, id, r.left + dx, r.top + dy);
  }
}

}  // namespace

// Turns the file's pixels, stored bottom row first as blue, green, red, into a top-down image.
// Missing sizes or too few bytes give an empty image, which PaintPreview does not draw.
ui::Image PreviewImage(const CVlpFile& file) {
  ui::Image image;
  const int width = file.previewWidth();
  const int height = file.previewHeight();
  const auto bits = file.dibBits();
  if (width <= 0 || height <= 0 ||
      bits.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
    return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Rows are packed without padding, three bytes per pixel. With width 2 and height 3, the top
    // row y = 0 starts at byte 2 * 2 * 3 = 12.
    const std::uint8_t* row = &bits[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 3];
    ui::ColorRef* out = &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    for (int x = 0; x < width; ++x) out[x] = ui::Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
  }
  return image;
}

ui::Rect PreviewArea(ui::Hwnd dialog, float platenHeightInch) {
  const ui::Rect client = ui::GetClientRect(dialog);
  const ui::Rect window = ui::GetWindowRect(dialog);
  const ui::Rect jobName = ui::GetWindowRect(ui::GetDlgItem(dialog, kIdJobNameField));
  // Exact comparison works for these whole-inch heights, which a float holds exactly; any other
  // height takes the margin of 80.
  const int bottomMargin = platenHeightInch == 18.0f ? 100 : platenHeightInch == 12.0f ? 60
                           : platenHeightInch == 8.0f ? 40 : 80;
  return ui::Rect{jobName.right - window.left + 10, Between(dialog, kIdDateLabel, kIdCommentLabel),
                  client.right - 25, client.bottom - bottomMargin};
}

// Finds the image's place in two steps: the area, standing for 16 by 18 inches, is cut down to the
// platen, then the image is fitted into that by its physical size.
ui::Rect PreviewImageRect(const ui::Rect& area, const VlpJobFields& f, int previewWidth, int previewHeight) {
  ui::Rect r = area;
  // Half the unused width goes on each side: for an area of 640 pixels and a 14-inch platen, 40
  // pixels left and right. The unused height comes off the bottom alone.
  const int shrink = static_cast<int>((kAreaWidthInch - f.platenWidthInch) * static_cast<float>(r.width()) /
                                      kAreaWidthInch / 2);
  r.left += shrink;
  r.right -= shrink;
  r.bottom -= 2 * static_cast<int>(static_cast<float>(r.height()) / kAreaHeightInch *
                                   (kAreaHeightInch - f.platenHeightInch) / 2);
  // Leaves before a zero size or resolution can be used as a divisor. The empty rectangle makes
  // PaintPreview hide the ruler labels.
  if (r.width() <= 0 || r.height() <= 0 || previewWidth <= 0 || previewHeight <= 0 || f.xDpi <= 0 || f.yDpi <= 0)
    return ui::Rect{r.left, r.top, r.left, r.top};
  const double physicalWidth = static_cast<double>(previewWidth) / f.xDpi;
  const double physicalHeight = static_cast<double>(previewHeight) / f.yDpi;
  // The smaller scale lets both sides fit. Because inches are compared, unequal resolutions keep
  // the true shape: 1200 x 1200 pixels at 1200 x 600 dpi are 1 x 2 inches, and in 560 x 640 pixels
  // they are drawn 320 x 640.
  const double scale = std::min(r.width() / physicalWidth, r.height() / physicalHeight);
  const int width = std::min(r.width(), static_cast<int>(physicalWidth * scale));
  const int height = std::min(r.height(), static_cast<int>(physicalHeight * scale));
  const int left = r.left + (r.width() - width) / 2;
  // The image stays at the top and the spare height is left below it, rounded down to an even
  // number, so the result can be one pixel taller than computed.
  const int unused = (r.height() - height) & ~1;
  return ui::Rect{left, r.top, left + width, r.bottom - unused};
}

// Line positions are taken from the controls, so ApplyLayout must have stacked the panel for the
// same job kind.
void PaintSeparators(ui::Canvas& canvas, ui::Hwnd dialog, int jobKind) {
  const int left = 8;
  const int right = ItemRect(dialog, kIdDateField).right - 5;
  EtchedLine(canvas, Between(dialog, kIdDateField, kIdCommentField), left, right);
  if (jobKind != kJobOldLayout)
    EtchedLine(canvas, Between(dialog, kIdColorMatchingField, kIdJobNameField), left, right);
  // With white, four more rows lie between platen and saturation, and 47 lifts the line above
  // them. For controls 20 high with the platen at 0, saturation is at 120, the midpoint 70 and the
  // line at 23, between the platen's bottom at 20 and the ink set at 32.
  if (jobKind == kJobOldLayout)
    EtchedLine(canvas, Between(dialog, kIdMediaField, kIdVividField), left, right);
  else
    EtchedLine(canvas, Between(dialog, kIdPlatenField, kIdSaturationField) - (jobKind == kJobWithWhite ? 47 : 0),
               left, right);
  EtchedLine(canvas,
             Between(dialog, jobKind == kJobOldLayout ? kIdYellowBlackField : kIdUniDirectionField, kIdInkField), left,
             ItemRect(dialog, kIdYellowBlackField).right - 5);
  EtchedLine(canvas, Between(dialog, kIdPrintField, kIdSend), left, right);
}

// Places the ruler labels, and the background group where it applies, then draws frame, rulers,
// image and centre lines. The result is the image's rectangle, empty when nothing was drawn.
ui::Rect PaintPreview(ui::Canvas& canvas, ui::Hwnd dialog, const ViewerPaintState& state) {
  if (!state.file) {
    HideRulerLabels(dialog);
    return {};
  }
  if (!state.preview || state.preview->width == 0 || state.preview->height == 0) return {};
  const VlpJobFields& f = state.file->fields();
  const ui::Rect image = PreviewImageRect(PreviewArea(dialog, f.platenHeightInch), f, state.preview->width,
                                          state.preview->height);
  // Too small to draw in: the numbers are hidden, while the media swatch still gets its colour.
  if (image.width() <= 10 || image.height() <= 10) {
    HideRulerLabels(dialog);
    if (state.jobKind == kJobOldLayout) SetSwatchColor(ui::GetDlgItem(dialog, kIdMediaSwatch), state.mediaColor);
    return {};
  }
  // Has to run before the background group is placed, which hangs under the left number.
  PlaceRulerLabels(dialog, image, f);
  if (state.jobKind == kJobWithWhite) PlaceBackgroundGroup(dialog, f);

  canvas.SetPen(ui::Pen{ui::GetSysColor(ui::COLOR_BTNSHADOW), 1});
  canvas.SetBrush(ui::Brush{0, true});
  // One pixel larger on each side, so the image drawn later does not cover the frame.
  canvas.Rectangle(ui::Rect{image.left - 1, image.top - 1, image.right + 1, image.bottom + 1});
  DrawRulers(canvas, image, f);
  // Halftone averages source pixels when shrinking, so fine detail fades rather than dropping out.
  canvas.SetStretchMode(ui::StretchMode::Halftone);
  canvas.StretchImage(image, *state.preview, ui::Rect{0, 0, state.preview->width, state.preview->height});
  const int cx = (image.left + image.right) / 2;
  const int cy = (image.top + image.bottom) / 2;
  // The centre lines follow the image, which would otherwise cover them, and still use the shadow
  // pen set for the frame.
  canvas.Line({image.left, cy}, {image.right, cy});
  canvas.Line({cx, image.top}, {cx, image.bottom});
  if (state.jobKind == kJobOldLayout) SetSwatchColor(ui::GetDlgItem(dialog, kIdMediaSwatch), state.mediaColor);
  if (state.jobKind == kJobWithWhite)
    SetSwatchColor(ui::GetDlgItem(dialog, kIdBackgroundSwatch), state.backgroundColor);
  return image;
}

}  // namespace viewer
