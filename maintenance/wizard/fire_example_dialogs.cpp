// The two print-example dialogs.
#include "wizard/fire_example_dialogs.h"

#include "app/maint_texts.h"
#include "platform/ui/controls.h"
#include "platform/ui/font.h"
#include "wizard/kelo_sheet.h"
#include "wizard/page_templates.h"
#include "wizard/wizard_pictures.h"

namespace maint {
namespace ui = platform::ui;
namespace {

// Puts a picture into a static control. A picture that cannot be loaded leaves the control as it
// is. The control does not own its bitmap, so the handle goes into kept for the destructor to
// delete.
void Show(const ui::Dialog& dialog, int control, int picture, std::vector<ui::BitmapHandle>& kept) {
  const ui::BitmapHandle bitmap = LoadWizardBitmap(picture);
  if (!bitmap) return;
  kept.push_back(bitmap);
  const ui::BitmapHandle old = ui::Static(dialog.Item(control)).SetBitmap(bitmap);
  // SetBitmap hands back the picture shown before, and nobody else would delete it.
  if (old) ui::DeleteObject(old);
}

// Clearing the list keeps a second call from deleting the same handles again.
void Release(std::vector<ui::BitmapHandle>& bitmaps) {
  for (ui::BitmapHandle b : bitmaps) ui::DeleteObject(b);
  bitmaps.clear();
}

}  // namespace

CFireExam1Dlg::CFireExam1Dlg() : Dialog(FireExampleTemplate(1)) {}
// The window goes first, so that no control still shows a bitmap when it is deleted.
CFireExam1Dlg::~CFireExam1Dlg() {
  DestroyWindow();
  Release(bitmaps_);
}

bool CFireExam1Dlg::OnInitDialog() {
  const bool focus = Dialog::OnInitDialog();
  Show(*this, kPictureControl, kPicExamplePatterns, bitmaps_);
  SetTextById(Item(1098), 198);
  SetTextById(Item(ui::IDOK), 200);
  return focus;
}

CFireExam2Dlg::CFireExam2Dlg(CKeloSheet* sheet) : Dialog(FireExampleTemplate(2)), sheet_(sheet) {}
// Same order as in the first dialog: window, then bitmaps.
CFireExam2Dlg::~CFireExam2Dlg() {
  DestroyWindow();
  Release(bitmaps_);
}

bool CFireExam2Dlg::OnInitDialog() {
  const bool focus = Dialog::OnInitDialog();
  SetTextById(Item(1104), 202);
  Show(*this, 1061, kPicExampleGood, bitmaps_);
  SetTextById(Item(1099), 204);
  SetTextById(Item(1105), 203);
  Show(*this, 1062, kPicExampleBad, bitmaps_);
  SetTextById(Item(1103), 205);
  SetTextById(Item(ui::IDOK), 200);
  // Without a sheet the headings keep their normal weight; the fonts come from the sheet's cache.
  if (sheet_) {
    sheet_->SetControlWeight(Item(1104), ui::FW_SEMIBOLD);
    sheet_->SetControlWeight(Item(1105), ui::FW_SEMIBOLD);
  }
  return focus;
}

}  // namespace maint
