// Property sheets and wizards: one dialog that shows one of its pages at a
// time, with the sheet's buttons below.
//
// A page's window is made the first time it becomes active (WM_INITDIALOG,
// lParam: the sheet's copy of its PageSpec). Pages learn what happens
// through WM_NOTIFY (a PageNotify; the result is the page's DWLP_MSGRESULT,
// which PropertyPage sets from its virtual steps):
//
//   changing pages   PSN_KILLACTIVE to the page left (non-zero: stay), then
//                    PSN_SETACTIVE to the page entered (0: accept, -1: skip
//                    on in the same direction, else the template id of the
//                    page to show instead); then the old page is hidden and
//                    the new one shown
//   Back / Next      PSN_WIZBACK / PSN_WIZNEXT to the active page first
//                    (0: the neighbour in index order, -1: stay, else the
//                    template id of the page to go to), then as above
//   Finish           PSN_WIZFINISH (non-zero: stay); the sheet ends with
//                    ID_WIZFINISH
//   OK / Apply       PSN_KILLACTIVE to the active page (non-zero: stay), then
//                    PSN_APPLY to every page made (PSNRET_INVALID...: stay);
//                    OK then ends the sheet with IDOK
//   Cancel           PSN_QUERYCANCEL to the active page (non-zero: stay),
//                    PSN_RESET to every page made; the sheet ends with IDCANCEL
//
// The sheet answers PSM_ messages, sent or posted, from its pages. In a
// wizard the buttons are Back, Next (or Finish) and Cancel, enabled by
// PSM_SETWIZBUTTONS; a property sheet has tabs and OK, Cancel and Apply
// (enabled by PSM_CHANGED).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

// Notifications to pages.
inline constexpr int PSN_SETACTIVE = -200;
inline constexpr int PSN_KILLACTIVE = -201;
inline constexpr int PSN_APPLY = -202;
inline constexpr int PSN_RESET = -203;
inline constexpr int PSN_WIZBACK = -206;
inline constexpr int PSN_WIZNEXT = -207;
inline constexpr int PSN_WIZFINISH = -208;
inline constexpr int PSN_QUERYCANCEL = -209;
inline constexpr LResult PSNRET_NOERROR = 0;
inline constexpr LResult PSNRET_INVALID = 1;
inline constexpr LResult PSNRET_INVALID_NOCHANGEPAGE = 2;
struct PageNotify {
  NotifyHeader hdr;  // from: the sheet
  LParam lParam = 0;
};

// Messages to the sheet.
inline constexpr unsigned PSM_SETCURSEL = WM_USER + 101;      // wParam: index; result: true when done
inline constexpr unsigned PSM_CHANGED = WM_USER + 104;        // wParam: the page
inline constexpr unsigned PSM_UNCHANGED = WM_USER + 109;
inline constexpr unsigned PSM_SETTITLE = WM_USER + 120;       // lParam: const char16_t*
inline constexpr unsigned PSM_SETWIZBUTTONS = WM_USER + 112;  // lParam: PSWIZB_ flags
inline constexpr unsigned PSM_PRESSBUTTON = WM_USER + 113;    // wParam: PSBTN_
inline constexpr unsigned PSM_SETFINISHTEXT = WM_USER + 121;  // lParam: const char16_t*
inline constexpr unsigned PSM_GETCURRENTPAGEHWND = WM_USER + 118;
inline constexpr unsigned PSM_HWNDTOINDEX = WM_USER + 129;    // wParam: page handle; result: index or -1
inline constexpr unsigned PSM_INDEXTOHWND = WM_USER + 130;
inline constexpr unsigned PSM_IDTOINDEX = WM_USER + 133;      // lParam: template id
inline constexpr unsigned PSWIZB_BACK = 0x1;
inline constexpr unsigned PSWIZB_NEXT = 0x2;
inline constexpr unsigned PSWIZB_FINISH = 0x4;
inline constexpr unsigned PSWIZB_DISABLEDFINISH = 0x8;
inline constexpr unsigned PSBTN_BACK = 0;
inline constexpr unsigned PSBTN_NEXT = 1;
inline constexpr unsigned PSBTN_FINISH = 2;
inline constexpr unsigned PSBTN_OK = 3;
inline constexpr unsigned PSBTN_APPLYNOW = 4;
inline constexpr unsigned PSBTN_CANCEL = 5;

// The sheet's own controls.
inline constexpr int ID_TABCONTROL = 0x3020;
inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int ID_WIZBACK = 0x3023;
inline constexpr int ID_WIZNEXT = 0x3024;
inline constexpr int ID_WIZFINISH = 0x3025;

// Sheet flags.
inline constexpr std::uint32_t PSH_WIZARD = 0x0020;
inline constexpr std::uint32_t PSH_NOAPPLYNOW = 0x0080;

struct PageSpec {
  const DialogTemplate* tmpl = nullptr;  // must outlive the sheet
  DialogProc proc = nullptr;             // a page written as a dialog procedure
  LParam lParam = 0;                     // the page's own value
  std::u16string title;                  // the tab's text; the template's caption when empty
  Dialog* object = nullptr;              // a PropertyPage (set by AddPage)
};

class PropertySheet;

class PropertyPage : public Dialog {
 public:
  explicit PropertyPage(const DialogTemplate& tmpl, const MessageMap* messages = nullptr)
      : Dialog(tmpl, messages) {}
  PropertySheet* sheet() const { return sheet_; }

 protected:
  virtual bool OnSetActive();       // true: the page may become active
  virtual bool OnKillActive();      // true: the page may be left (UpdateData(true))
  virtual bool OnApply();           // true: applied
  virtual void OnReset();
  virtual bool OnQueryCancel();     // true: the sheet may be cancelled
  virtual LResult OnWizardBack();   // 0: previous, -1: stay, else a template id
  virtual LResult OnWizardNext();   // 0: next, -1: stay, else a template id
  virtual bool OnWizardFinish();    // true: the wizard may finish
  bool OnMessage(const Message& message, LResult& result) override;

 private:
  friend class PropertySheet;
  PropertySheet* sheet_ = nullptr;
};

class PropertySheet {
 public:
  explicit PropertySheet(std::u16string caption, Hwnd owner = {}, int startPage = 0);
  ~PropertySheet();
  PropertySheet(const PropertySheet&) = delete;
  PropertySheet& operator=(const PropertySheet&) = delete;

  void AddPage(PropertyPage& page);
  void AddPage(const PageSpec& spec);
  void SetWizardMode(bool wizard = true);
  void SetFlags(std::uint32_t flags);  // PSH_ flags
  std::uint32_t flags() const { return flags_; }
  void SetIcon(IconHandle icon);

  // Runs the sheet; IDOK, IDCANCEL or ID_WIZFINISH (-1 when it could not be made).
  std::intptr_t DoModal();

  // While it runs:
  Hwnd hwnd() const { return hwnd_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int ActiveIndex() const { return active_; }
  Hwnd PageHwnd(int index) const;  // null before the page was first shown
  bool SetActivePage(int index);
  void SetWizardButtons(unsigned flags);
  void PressButton(unsigned button);

 private:
  struct Page;
  static std::intptr_t Procedure(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
  bool OnSheetMessage(const Message& message, LResult& result);
  void Build();
  Hwnd MakePage(int index);
  LResult NotifyPage(int index, int code);
  bool ChangePage(int target, int direction);
  int IndexOfTemplate(LResult templateId) const;
  void Back();
  void Next();
  void Finish();
  bool Apply();
  void Cancel();
  void UpdateButtons();

  std::u16string caption_;
  Hwnd owner_;
  int startPage_;
  std::uint32_t flags_ = 0;
  IconHandle icon_;
  std::vector<std::unique_ptr<Page>> pages_;
  DialogTemplate sheetTemplate_;
  Hwnd hwnd_;
  int active_ = -1;
  unsigned wizardButtons_ = PSWIZB_BACK | PSWIZB_NEXT;
  bool finishText_ = false;
  Rect pageArea_;
};

}  // namespace platform::ui
