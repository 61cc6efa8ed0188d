// The wizard sheet: shared state, command dispatch and the error messages.
#include "wizard/kelo_sheet.h"

#include "app/maint_texts.h"
#include "app/maintenance_app.h"
#include "jobs/alignment_jobs.h"
#include "jobs/firing_jobs.h"
#include "maintenance/maint_codes.h"
#include "platform/ui/painting.h"
#include "platform/ui/window.h"
#include "wizard/wizard_pictures.h"

namespace maint {
namespace ui = platform::ui;
namespace {

// Icon 128: the tool's mark, 16 x 16.
ui::IconHandle MakeSheetIcon() {
  ui::Image image;
  image.width = image.height = 16;
  image.pixels.resize(256);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool frame = x == 0 || y == 0 || x == 15 || y == 15;
      const bool white = x >= 3 && x < 8 && y >= 3 && y < 13;
      image.pixels[static_cast<std::size_t>(y * 16 + x)] =
          frame ? ui::Rgb(40, 40, 40) : white ? ui::Rgb(255, 255, 255) : ui::Rgb(0, 120, 200);
    }
  return ui::CreateIcon(image);
}

}  // namespace

HeadAndPlaten CombinationHeadAndPlaten(int combination) {
  static constexpr HeadAndPlaten kTable[CKeloSheet::kCombinations] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  // The upper bit of the combination is the platen and the lower bit the head kind: 2 gives {1,
  // 0}, the right platen with colour heads. The mask keeps the index inside the table, as it does
  // for the sheet's done flags, so 4 reads as 0.
  return kTable[combination & 3];
}

// The sheet is still under construction here, since this is its first base: a page constructor may
// keep the reference but must not use the sheet's members yet.
CKeloPages::CKeloPages(CKeloSheet& sheet)
    : main_(sheet),
      fire1_(sheet),
      fire2_(sheet),
      fire3_(sheet),
      fire4_(sheet),
      fire5_(sheet),
      fire6_(sheet),
      log1_(sheet),
      log2_(sheet),
      pos1_(sheet),
      pos2_(sheet),
      pos3_(sheet),
      pos4_(sheet),
      pos5_(sheet),
      pos6_(sheet) {}

CKeloSheet::CKeloSheet(unsigned captionId, ui::Hwnd parent, int firstPage)
    : CKeloPages(*this), PropertySheet(LangString(captionId), parent, firstPage) {
  // No page and no sheet has a Help button: none is ever added.
  for (ui::PropertyPage* page : std::initializer_list<ui::PropertyPage*>{
           &main_, &fire1_, &fire2_, &fire3_, &fire4_, &fire5_, &fire6_, &log1_, &log2_, &pos1_, &pos2_, &pos3_,
           &pos4_, &pos5_, &pos6_})
    AddPage(*page);
  icon_ = MakeSheetIcon();
  SetIcon(icon_);
}

CKeloSheet::~CKeloSheet() {
  if (icon_) ui::DeleteObject(icon_);
}

bool CKeloSheet::AllCombinationsDone() const {
  for (bool done : firingDone_)
    if (!done) return false;
  return true;
}

// Forgets the progress of both adjustments but keeps the chosen combination and platen. The main
// page calls it when the printer changes.
void CKeloSheet::ClearDoneFlags() {
  firingDone_ = {};
  platenDone_ = {};
}

void CKeloSheet::SetCancelText(unsigned stringId) { SetTextById(ui::GetDlgItem(hwnd(), ui::IDCANCEL), stringId); }

bool CKeloSheet::SetControlWeight(ui::Hwnd control, int weight) { return fonts_.SetWeight(control, weight); }

std::int32_t CKeloSheet::SendFiringPattern() {
  const HeadAndPlaten hp = GetHeadAndPlaten();
  // The reset goes first and a negative code from it ends the call, so no pattern is sent on top
  // of a failed reset. Only the reset needs the platen; the pattern job takes the head kind alone.
  if (const std::int32_t rc = SendFiringAdjustReset(printerName_, hp.platen == 1, hp.headKind == 1); rc < 0) return rc;
  return SendFiringPatternJob(printerName_, hp.headKind == 1);
}

// The values come in the order c, m, y, k, while the firing page keeps its limits in the order K,
// M, C, Y: a caller must map them.
std::int32_t CKeloSheet::SendFiringAdjust(std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t k) {
  const HeadAndPlaten hp = GetHeadAndPlaten();
  return SendFiringAdjustValues(printerName_, hp.platen == 1, hp.headKind == 1, c, m, y, k);
}

std::int32_t CKeloSheet::SendAlignmentPattern() {
  CAdjustCmd command;
  command.SetServiceFlag(service_);
  return command.SendAlignmentPatternJob(printerName_);
}

std::int32_t CKeloSheet::ReadAlignmentValue(std::int8_t* value) {
  return CAdjustCmd::ReadCurrentX(printerName_, platen_ == 1, value);
}

// Works on platen_, which is separate from the platen of the firing combination. y comes before x,
// and as both have the same type a swapped call would still compile.
std::int32_t CKeloSheet::SendAdjustPos(std::int8_t y, std::int8_t x) {
  return CAdjustCmd::SendAdjustPosJob(printerName_, platen_ == 1, y, x);
}

void CKeloSheet::ShowErrorCode(std::int32_t code) {
  if (code >= 0) return;
  ErrorBoxById(SheetMessageFor(code), code);
}

void CKeloSheet::DrawHeaderSeparator(ui::Canvas& canvas, ui::Hwnd control, ui::Hwnd page, int extra) {
  const ui::Rect c = ui::GetWindowRect(control);
  const ui::Rect p = ui::GetWindowRect(page);
  // Both rectangles are in screen coordinates, so the difference is a place within the page: a
  // control ending at 240 on a page starting at 200, with extra 0, gives y = 50, the dark line
  // there and the light one at 51.
  const int y = (c.bottom - p.top) + extra + 10;
  const int width = p.right - p.left;
  const ui::Pen old = canvas.SetPen(ui::Pen{ui::GetSysColor(ui::COLOR_BTNSHADOW), 1});
  canvas.Line({0, y}, {width, y});
  canvas.SetPen(ui::Pen{ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT), 1});
  canvas.Line({0, y + 1}, {width, y + 1});
  canvas.SetPen(old);
}

}  // namespace maint
