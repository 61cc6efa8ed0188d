// Data exchange between a dialog's controls and its members
// (Dialog::DoDataExchange, run by UpdateData).
//
// Loading puts each member into its control; saving reads each control into
// its member. Saving a number that is not one stops the exchange: the
// control gets the focus and UpdateData answers false.
#pragma once

#include <string>

#include "platform/ui/ui_types.h"

namespace platform::ui {

class DataExchange {
 public:
  DataExchange(Hwnd dialog, bool saving) : dialog_(dialog), saving_(saving) {}
  bool saving() const { return saving_; }
  bool failed() const { return failed_; }

  void Text(int id, std::u16string& value);
  void Int(int id, int& value);
  void Check(int id, int& value);         // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
  // The radio group that starts at `firstId` (up to the next WS_GROUP):
  // the index of the checked button, -1 for none.
  void Radio(int firstId, int& index);
  void TrackbarPos(int id, int& value);
  void ComboIndex(int id, int& value);    // the selection, -1 for none

 private:
  Hwnd dialog_;
  bool saving_;
  bool failed_ = false;
};

}  // namespace platform::ui
