// The choice of one printer when several of the model are ready.
#pragma once

#include <array>
#include <string>

#include "platform/ui/dialog.h"

namespace viewer {

// Controls of the printer choice.
inline constexpr int kSelectPrinterList = 4016;
// Most printers offered for a choice.
inline constexpr int kMaxTargetPrinters = 10;

class CSelectPrinterDlg : public platform::ui::Dialog {
 public:
  CSelectPrinterDlg();

  // Appends a name to the list; false when ten are held already.
  bool AddName(const std::string& name);
  // The chosen name after OK; empty when none was chosen.
  const std::string& selection() const { return selection_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string selection_;
  int count_ = 0;
  std::array<std::string, kMaxTargetPrinters> names_;
};

}  // namespace viewer
