// CWizardPage: what every page of the maintenance wizard shares: its sheet,
// its texts from the string table, the wizard buttons it posts, its picture
// and the header separator it paints.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui/gdi_objects.h"
#include "platform/ui/property_sheet.h"

namespace maint {

class CKeloSheet;

// A control and the string it shows.
struct PageText {
  int control;
  unsigned string;
};

struct PageLook {
  int caption;          // the step caption, made semi-bold (0: none)
  int separatorUnder;   // the control the separator is drawn under
  int separatorExtra;   // pixels added to its distance
};

class CWizardPage : public platform::ui::PropertyPage {
 public:
  CWizardPage(CKeloSheet& sheet, const platform::ui::DialogTemplate& tmpl, const platform::ui::MessageMap* messages,
              PageLook look);
  ~CWizardPage() override;

 protected:
  CKeloSheet& kelo() const { return sheet_; }
  // PSM_SETWIZBUTTONS posted to the sheet.
  void PostButtons(unsigned flags);
  void SetTexts(std::span<const PageText> texts);
  // Loads picture `id` into the picture control; the bitmap it showed
  // before is deleted.
  void ShowPicture(int id);
  // The sheet's return marker, which is reset to -1.
  std::int32_t TakeReturnMarker();

  bool OnInitDialog() override;
  bool OnMessage(const platform::ui::Message& message, platform::ui::LResult& result) override;

 private:
  CKeloSheet& sheet_;
  PageLook look_;
  platform::ui::BitmapHandle bitmap_;
};

// A step that shows no wizard button until the first tick of a 20 ms timer,
// then offers `buttonsAtTick`.
class CTimedButtonsPage : public CWizardPage {
 protected:
  CTimedButtonsPage(CKeloSheet& sheet, const platform::ui::DialogTemplate& tmpl, PageLook look,
                    unsigned buttonsAtTick);
  void StartButtonTimer();
  bool OnMessage(const platform::ui::Message& message, platform::ui::LResult& result) override;

 private:
  unsigned buttonsAtTick_;
};

// The last step of a task: YES offers Next and the "Click Next" text, NO
// offers Re-adjust; neither is chosen when the page becomes active.
class CConfirmPage : public CWizardPage {
 protected:
  CConfirmPage(CKeloSheet& sheet, const platform::ui::DialogTemplate& tmpl, const platform::ui::MessageMap* messages,
               PageLook look, int clickNextText);
  void ResetAnswer();
  bool OnMessage(const platform::ui::Message& message, platform::ui::LResult& result) override;

 private:
  void Answer(bool yes);
  int clickNextText_;
};

}  // namespace maint
