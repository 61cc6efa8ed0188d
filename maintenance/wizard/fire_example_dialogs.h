// The firing adjustment's print examples: the nine patterns with the
// smoothest circled (Step 4), and a good and a bad result (Step 6).
#pragma once

#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"

namespace maint {

class CKeloSheet;

class CFireExam1Dlg : public platform::ui::Dialog {
 public:
  CFireExam1Dlg();
  ~CFireExam1Dlg() override;

 protected:
  bool OnInitDialog() override;

 private:
  std::vector<platform::ui::BitmapHandle> bitmaps_;
};

class CFireExam2Dlg : public platform::ui::Dialog {
 public:
  // `sheet` (may be null) makes the two headings semi-bold.
  explicit CFireExam2Dlg(CKeloSheet* sheet);
  ~CFireExam2Dlg() override;

 protected:
  bool OnInitDialog() override;

 private:
  CKeloSheet* sheet_;
  std::vector<platform::ui::BitmapHandle> bitmaps_;
};

}  // namespace maint
