// The layouts of the settings panel: which pairs show, in which order, how
// far apart (pixels), and where the buttons go.
#include "viewer_layout.h"

#include <algorithm>
#include <span>

#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "viewer/lang_window.h"
#include "viewer/viewer_controls.h"
#include "viewer/viewer_strings.h"

namespace viewer {

namespace ui = platform::ui;

namespace {

struct Pair {
  int label;
  int field;
};
constexpr Pair kColorMatching{kIdColorMatchingLabel, kIdColorMatchingField};
constexpr Pair kJobName{kIdJobNameLabel, kIdJobNameField};
constexpr Pair kDate{kIdDateLabel, kIdDateField};
constexpr Pair kComment{kIdCommentLabel, kIdCommentField};
constexpr Pair kPlaten{kIdPlatenLabel, kIdPlatenField};
constexpr Pair kMedia{kIdMediaLabel, kIdMediaField};
constexpr Pair kVivid{kIdVividLabel, kIdVividField};  // vivid processing or contrast
constexpr Pair kSaturation{kIdSaturationLabel, kIdSaturationField};
constexpr Pair kInkSet{kIdInkSetLabel, kIdInkSetField};
constexpr Pair kBlackInk{kIdBlackInkLabel, kIdBlackInkField};
constexpr Pair kMask{kIdMaskLabel, kIdMaskField};
constexpr Pair kHighlight{kIdHighlightLabel, kIdHighlightField};
constexpr Pair kChoke{kIdChokeLabel, kIdChokeField};
constexpr Pair kDoublePrint{kIdDoublePrintLabel, kIdDoublePrintField};
constexpr Pair kInkVolume{kIdInkVolumeLabel, kIdInkVolumeField};
constexpr Pair kYellowBlack{kIdYellowBlackLabel, kIdYellowBlackField};
constexpr Pair kMultiPass{kIdMultiPassLabel, kIdMultiPassField};
constexpr Pair kUniDirection{kIdUniDirectionLabel, kIdUniDirectionField};
constexpr Pair kInk{kIdInkLabel, kIdInkField};
constexpr Pair kInkWhite{kIdInkWhiteLabel, kIdInkWhiteField};
constexpr Pair kPrint{kIdPrintLabel, kIdPrintField};

// ApplyLayout hides the pairs of this table that the chosen rows lack, so a pair used in a row
// must be listed here too, or it stays visible in other layouts. The colour matching pair is left
// out: it is the fixed anchor and has its own flag.
constexpr Pair kAllPairs[] = {kJobName, kDate, kComment, kPlaten, kMedia, kVivid, kSaturation,
                              kInkSet, kBlackInk, kMask, kHighlight, kChoke, kDoublePrint, kInkVolume,
                              kYellowBlack, kMultiPass, kUniDirection, kInk, kInkWhite, kPrint};

constexpr int kBackgroundGroup[] = {kIdBackgroundLabel, kIdBackgroundSwatch, kIdChange, kIdShowWhite,
                                    kIdShowHighlight};

// Distances run from top edge to top edge, so they include the height of the control above. The
// first row counts from the colour matching pair, even where that pair is hidden.
struct Row {
  Pair pair;
  int distance;  // below the pair above
};

struct Layout {
  bool colorMatching;       // the Advanced Color Matching pair shows
  std::span<const Row> rows;
  int sendBelowPrint;
  int vividLabel;           // string of label 4013
  int inkLabel;             // string of label 4031
  bool media;               // the media colour swatch shows
  bool background;          // the background group shows
};

// The leading 0 puts the job name exactly where the hidden colour matching pair sits.
constexpr Row kOldRows[] = {{kJobName, 0},     {kDate, 26},        {kComment, 38},    {kPlaten, 26},
                            {kMedia, 26},      {kVivid, 38},       {kDoublePrint, 26}, {kInkVolume, 26},
                            {kYellowBlack, 26}, {kInk, 38},        {kPrint, 26}};
constexpr Row kColorOnlyRows[] = {{kJobName, 38},   {kDate, 26},       {kComment, 38},     {kPlaten, 26},
                                  {kSaturation, 38}, {kVivid, 26},     {kDoublePrint, 26}, {kInkVolume, 26},
                                  {kYellowBlack, 26}, {kMultiPass, 26}, {kUniDirection, 26}, {kInk, 38},
                                  {kPrint, 26}};
// The steps add up to 392, and 34 more puts Send 426 pixels below the anchor. The colour-only rows
// give 386 + 40, also 426, so the buttons stay put between these two kinds.
constexpr Row kWithWhiteRows[] = {{kJobName, 32},   {kDate, 22},      {kComment, 32},    {kPlaten, 22},
                                  {kInkSet, 32},    {kBlackInk, 22},  {kMask, 22},       {kHighlight, 22},
                                  {kSaturation, 22}, {kVivid, 22},    {kChoke, 22},      {kMultiPass, 22},
                                  {kUniDirection, 22}, {kInk, 32},    {kInkWhite, 22},   {kPrint, 22}};

// The job kind is the index into the table, so the order of the entries matters. Values outside
// are clamped: -1 gives the old layout, 7 the one with white.
const Layout& LayoutOf(int jobKind) {
  static const Layout kLayouts[] = {
      {false, kOldRows, 50, kStrVividProcessing, kStrInk, true, false},
      {true, kColorOnlyRows, 40, kStrContrast, kStrInk, false, false},
      {true, kWithWhiteRows, 34, kStrContrast, kStrInkCmyk, false, true},
  };
  return kLayouts[std::clamp(jobKind, 0, 2)];
}

void Show(ui::Hwnd dialog, int id, bool show) { ui::ShowWindow(ui::GetDlgItem(dialog, id), show ? ui::SW_SHOW : ui::SW_HIDE); }

// Moves `id` under `above`: to its left edge, `distance` below its top,
// with its height and the control's own width.
void StackUnder(ui::Hwnd dialog, int id, int above, int distance) {
  // Read at the time of the call, so the control above must already be in its final place. Taking
  // the anchor's height passes the height of the colour matching pair down the whole column.
  const ui::Rect anchor = ItemRect(dialog, above);
  const ui::Rect own = ItemRect(dialog, id);
  ui::MoveWindow(ui::GetDlgItem(dialog, id), anchor.left, anchor.top + distance, own.width(), anchor.height());
}

}  // namespace

// Window rectangles come in screen coordinates, while MoveWindow places a child control in its
// parent's client coordinates.
ui::Rect ItemRect(ui::Hwnd dialog, int id) {
  return ui::ScreenToClient(dialog, ui::GetWindowRect(ui::GetDlgItem(dialog, id)));
}

void PlaceItem(ui::Hwnd dialog, int id, int x, int y) {
  const ui::Rect r = ItemRect(dialog, id);
  if (r.left == x && r.top == y) return;
  ui::MoveWindow(ui::GetDlgItem(dialog, id), x, y, r.width(), r.height());
}

void ShowItemIfChanged(ui::Hwnd dialog, int id, bool show) {
  const ui::Hwnd item = ui::GetDlgItem(dialog, id);
  // Looks at the control's own style bit, which does not depend on whether the dialog itself is
  // visible yet.
  const bool visible = (ui::GetWindowLongPtr(item, ui::GWL_STYLE) & ui::WS_VISIBLE) != 0;
  if (visible != show) ui::ShowWindow(item, show ? ui::SW_SHOW : ui::SW_HIDE);
}

// May be called repeatedly: rows are placed from the anchor pair, which never moves, and not from
// their previous positions, so nothing drifts. The order counts, since the swatch and the buttons
// are placed from rows that must already be stacked.
void ApplyLayout(ui::Hwnd dialog, int jobKind, bool showWhite) {
  const Layout& layout = LayoutOf(jobKind);
  for (const Pair& pair : kAllPairs) {
    const bool shown = std::any_of(layout.rows.begin(), layout.rows.end(),
                                   [&](const Row& row) { return row.pair.field == pair.field; });
    Show(dialog, pair.label, shown);
    Show(dialog, pair.field, shown);
  }
  Show(dialog, kColorMatching.label, layout.colorMatching);
  Show(dialog, kColorMatching.field, layout.colorMatching);

  // A hidden control keeps its rectangle, so this pair works as the anchor in the old layout too.
  Pair above = kColorMatching;
  for (const Row& row : layout.rows) {
    // Labels stack under labels and fields under fields, which keeps the two columns at their own
    // left edges.
    StackUnder(dialog, row.pair.label, above.label, row.distance);
    StackUnder(dialog, row.pair.field, above.field, row.distance);
    above = row.pair;
  }

  Show(dialog, kIdMediaSwatch, layout.media);
  if (layout.media) {
    const ui::Rect label = ItemRect(dialog, kIdMediaLabel);
    const ui::Rect swatch = ItemRect(dialog, kIdMediaSwatch);
    // Centres the swatch on its label: a label 20 high and a swatch 12 high give an offset of 4.
    // The swatch keeps its own left edge.
    PlaceItem(dialog, kIdMediaSwatch, swatch.left, label.top + (label.height() - swatch.height()) / 2);
  }
  for (const int id : kBackgroundGroup) Show(dialog, id, layout.background);
  // Disabled as well as hidden outside the layout with white; within it, the box follows Show
  // White.
  ui::EnableWindow(ui::GetDlgItem(dialog, kIdShowHighlight), layout.background && showWhite);

  if (layout.media) SetLangWindowText(ui::GetDlgItem(dialog, kIdMediaLabel), kStrMediaColor);
  SetLangWindowText(ui::GetDlgItem(dialog, kIdVividLabel), layout.vividLabel);
  SetLangWindowText(ui::GetDlgItem(dialog, kIdInkLabel), layout.inkLabel);

  const ui::Rect print = ItemRect(dialog, kPrint.field);
  const ui::Rect send = ItemRect(dialog, kIdSend);
  PlaceItem(dialog, kIdSend, send.left, print.top + layout.sendBelowPrint);
  // Browse and Close share a row 30 pixels below the top of Send. With white and the print field
  // at 400, Send goes to 434 and these two to 464. Only their heights in the dialog change, not
  // their left edges.
  const int buttonsTop = print.top + layout.sendBelowPrint + 30;
  PlaceItem(dialog, kIdBrowse, ItemRect(dialog, kIdBrowse).left, buttonsTop);
  PlaceItem(dialog, ui::IDCANCEL, ItemRect(dialog, ui::IDCANCEL).left, buttonsTop);
}

}  // namespace viewer
