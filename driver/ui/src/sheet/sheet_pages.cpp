// The document sheet's glue: the main page added, the two pages' callbacks,
// the standard page decorated and applied, and the page switch.
#include "sheet/sheet_pages.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "driver_common/debug_print.h"
#include "language/ui_language.h"
#include "page/main_page.h"
#include "page/main_page_template.h"
#include "platform/time/clock.h"
#include "platform/base/last_error.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_location.h"
#include "platform/com/public_devmode.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/painting.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "sheet/sheet_session.h"
#include "sheet/standard_items.h"

namespace ui_plugin {
namespace {

using namespace platform;
namespace ui = platform::ui;

// Adds the main page to the document property sheet and handles activation and apply for it and
// for the standard page. At INIT the private DEVMODE part is tied to a session and its flags are
// reset; the page callbacks then work on that same part. The standard page must be shown once to
// be decorated, so pageFlags drives a short trip there and back: the main page sends the sheet to
// it, and a delayed thread returns. Applying the standard page copies the choices stored in the
// part into the driver's option items and the public DEVMODE.
constexpr std::size_t kTabNameSize = 30;
constexpr std::size_t kRingSize = 100;
constexpr char16_t kSheetTitle[] = u"OEM UI Page";

// The main page's description, shared by every sheet of the process.
struct PageRegistration {
  DLGPAGE page{};
  COMPROPSHEETUI sheet{};
  char16_t tabName[kTabNameSize]{};
  OPTITEM ring[kRingSize]{};
  std::size_t next = 0;
};
// One object serves every sheet, so each new sheet overwrites the page, tab name and sheet
// description. The option items are the exception: each sheet takes its own ring entry, which is
// reused after a hundred additions.
PageRegistration g_registration;

// The page-switch threads; joined before the module goes.
class PageSwitches {
 public:
  // The threads use this object's counter, so they must end before its members are destroyed.
  // Joining with the mutex held cannot deadlock, because the thread body does not take it.
  ~PageSwitches() {
    std::lock_guard lock(mutex_);
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }
  void Start(ui::Hwnd sheet, int index) {
    std::lock_guard lock(mutex_);
    try {
      // Counted before the thread exists, so a switch still waiting out its delay already shows in
      // running(). If the thread cannot start, the handler takes the count back.
      ++running_;
      threads_.emplace_back([this, sheet, index] {
        SleepMs(kPageSwitchDelayMs);
        // Posted, not sent, so the worker does not wait for the window's own thread to handle the
        // page change.
        ui::PostMessage(sheet, ui::PSM_SETCURSEL, static_cast<ui::WParam>(index), 0);
        ui::InvalidateRect(sheet, nullptr, true);
        --running_;
      });
    } catch (const std::system_error&) {
      --running_;
      driver::DebugPrint("K315Ui: the page switch could not be started");
    }
  }
  int running() const { return running_; }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  std::atomic<int> running_{0};
};
PageSwitches g_switches;

driver::PrivateDevmode* PartOf(const OEMUIPSPARAM* params) {
  return params ? static_cast<driver::PrivateDevmode*>(params->pOEMDM) : nullptr;
}

int PageIndex(ui::Hwnd sheet, ui::Hwnd page) {
  return static_cast<int>(ui::SendMessage(sheet, ui::PSM_HWNDTOINDEX, page.value, 0));
}

ui::Rect RelativeTo(const ui::Rect& r, const ui::Rect& origin) {
  return r.Offset(-origin.left, -origin.top);
}

ui::Hwnd AddStatic(ui::Hwnd page, std::u16string_view text, std::uint32_t exStyle, std::uint32_t style,
                   const ui::Rect& at) {
  const ui::Hwnd label = ui::CreateWindowEx(exStyle, ui::kStaticClass, text, style, at, page, 0);
  // A window made with CreateWindowEx starts with the system font, so the label is given the
  // default GUI font explicitly.
  ui::SendMessage(label, ui::WM_SETFONT, ui::GetDefaultGuiFont().value, 0);
  return label;
}

// The standard page's print-quality display and product texts. Positions are
// relative to the page; a control the page lacks has a fixed stand-in.
void DecorateStandardPage(const CPSUICBPARAM& param, const driver::PrivateDevmode& part) {
  const ui::Hwnd page = param.hDlg;
  const unsigned language = static_cast<unsigned>(part.uiLanguage);
  const ui::Rect pageRect = ui::GetWindowRect(page);
  const ui::Rect origin{0, 0, 0, 0};
  ui::Rect a{0, 0, 100, 10};
  if (const ui::Hwnd label = ui::GetDlgItem(page, 1221)) {
    SetWindowLangText(label, 308, language);
    a = RelativeTo(ui::GetWindowRect(label), pageRect);
  }
  // Taken relative to itself, the page gives a rectangle at 0,0 with the page's full size, which
  // serves when control 8000 is absent.
  ui::Rect q = RelativeTo(pageRect, pageRect);
  if (const ui::Hwnd tree = ui::GetDlgItem(page, 8000)) {
    ui::ShowWindow(tree, ui::SW_HIDE);
    q = RelativeTo(ui::GetWindowRect(tree), pageRect);
  }
  ui::Rect b{10, 100, 20, 120};
  if (const ui::Hwnd quality = ui::GetDlgItem(page, 1222)) {
    b = RelativeTo(ui::GetWindowRect(quality), pageRect);
    b.left += 18;
    b.right -= 150;
    // The trimming can turn a narrow control inside out. With left 20 and right 120 the edges
    // become 38 and -30, so right is raised to 38 and the width is zero.
    if (b.right < b.left) b.right = b.left;
    ui::ShowWindow(quality, ui::SW_HIDE);
  }
  AddStatic(page, UiString(309, language), ui::WS_EX_CLIENTEDGE | ui::WS_EX_NOPARENTNOTIFY,
            ui::WS_CHILD | ui::WS_VISIBLE | ui::SS_CENTERIMAGE | ui::SS_CENTER, b);

  const int h = a.bottom - a.top;
  int t = h + (a.bottom - origin.top) + 10;
  const int d = (q.top - origin.top) - (2 * h + 30) - t;
  // Half of any spare height above the hidden control is added. With the fallback label (height
  // 10) and that control's top at 200, t starts at 30 and d is 200 - 50 - 30 = 120, so t becomes
  // 90 and the first text lands at 135. A negative d leaves t alone.
  if (d > 0) t += d / 2;
  const int x = a.left - origin.left + 25;
  const int width = q.right - a.left;
  const int y1 = t + h + 35;
  const std::u16string texts[4] = {UiString(312, language), u"Version 2.2.0", UiString(310, language),
                                   UiString(311, language)};
  const int offsets[4] = {0, 15, 35, 50};
  for (int i = 0; i < 4; ++i)
    AddStatic(page, texts[i], ui::WS_EX_NOPARENTNOTIFY, ui::WS_CHILD | ui::WS_VISIBLE,
              ui::Rect{x, y1 + offsets[i], x + width, y1 + offsets[i] + h + 115});
}

std::intptr_t ActivateStandardPage(const CPSUICBPARAM& param, OEMCUIPPARAM& oem) {
  auto* part = static_cast<driver::PrivateDevmode*>(oem.pOEMDM);
  if (!part) return CPSUICB_ACTION_OPTIF_CHANGED;
  const ui::Hwnd sheet = ui::GetParent(param.hDlg);
  // Decorating and reading the index happen on the first activation only; later ones keep the
  // stored index.
  if (param.hDlg && !(part->pageFlags & kPageDecorated)) {
    DecorateStandardPage(param, *part);
    part->sheetPageIndex = PageIndex(sheet, param.hDlg);
  }
  // True when this page comes up first in the sheet with no flags set yet. It has to be tested
  // before kPageDecorated is added below, or pageFlags would no longer be zero.
  if (part->pageFlags == 0 && part->sheetPageIndex == 0) part->pageFlags = kSwitchPending;
  if (oem.pOEMOptItems && oem.cOEMOptItems > 0) oem.pOEMOptItems[0].Flags |= OPTIF_CHANGED;
  if (part->pageFlags & kSwitchPending) {
    // The target is the page after this one, so index 0 leads to page 1. The pending flag is
    // exchanged for the repaint flag at once, so a later activation does not start a second
    // switch, and the main page knows to redraw the sheet when it becomes active.
    g_switches.Start(sheet, part->sheetPageIndex + 1);
    part->pageFlags = (part->pageFlags & ~kSwitchPending) | kRepaintPending;
  }
  part->pageFlags |= kPageDecorated;
  return CPSUICB_ACTION_OPTIF_CHANGED;
}

// On a sheet whose standard page is not yet decorated, this leaves the main page again. With the
// main page at index 1 it stores 0 and selects page 0; ActivateStandardPage then decorates, sees
// kSwitchPending and starts the switch back to 1. The second time through, the decorated flag ends
// the cycle.
void ActivateMainPage(ui::Hwnd page, driver::PrivateDevmode& part) {
  const ui::Hwnd sheet = ui::GetParent(page);
  if (part.pageFlags & kPageDecorated) {
    part.pageFlags &= ~kSwitchPending;
  } else {
    part.pageFlags |= kSwitchPending;
    const int index = PageIndex(sheet, page);
    // Index 0 has no page before it and -1 means the page was not found, so both are kept as they
    // are.
    part.sheetPageIndex = index > 0 ? index - 1 : index;
    ui::PostMessage(sheet, ui::PSM_SETCURSEL, static_cast<ui::WParam>(part.sheetPageIndex), 0);
  }
  if (part.pageFlags & kRepaintPending) {
    ui::InvalidateRect(sheet, nullptr, true);
    part.pageFlags &= ~kRepaintPending;
  }
}

}  // namespace

namespace {

// Both sheets: the document sheet adds the main page at INIT, moves its
// owner to the page after the first at GET_INFO_HEADER and forgets its
// session at DESTROY; the printer sheet has no page of its own.
HRESULT PropertySheets(PROPSHEETUI_INFO* info, std::intptr_t lParam, IPrintOemDriverUI* helper, bool document) {
  if (!info || info->Version != kPropSheetUiVersion) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      info->Result = document ? static_cast<std::uintptr_t>(AddMainSettingPage(*info, helper)) : 1;
      break;
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      if (auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam)) {
        header->pTitle = kSheetTitle;
        if (document) ui::SendMessage(header->hWndParent, ui::PSM_SETCURSEL, 1, 0);
      }
      info->Result = 1;
      break;
    case PROPSHEETUI_REASON_DESTROY:
      // The session is looked up by the part's address, so this must be the same parameter block
      // that INIT received.
      if (document) EndSession(PartOf(reinterpret_cast<const OEMUIPSPARAM*>(info->lParamInit)));
      info->Result = 1;
      break;
    case PROPSHEETUI_REASON_SET_RESULT:
      if (const auto* result = reinterpret_cast<const SETRESULT_INFO*>(lParam))
        info->Result = static_cast<std::uintptr_t>(result->Result);
      break;
    case PROPSHEETUI_REASON_GET_ICON:
      info->Result = 0;
      break;
    default:
      info->Result = 1;
  }
  return S_OK;
}

}  // namespace

HRESULT DocumentPropertySheets(PROPSHEETUI_INFO* info, std::intptr_t lParam, IPrintOemDriverUI* helper) {
  return PropertySheets(info, lParam, helper, true);
}

HRESULT DevicePropertySheets(PROPSHEETUI_INFO* info, std::intptr_t lParam) {
  return PropertySheets(info, lParam, nullptr, false);
}

std::intptr_t AddMainSettingPage(PROPSHEETUI_INFO& info, IPrintOemDriverUI* helper) {
  auto* params = reinterpret_cast<OEMUIPSPARAM*>(info.lParamInit);
  driver::PrivateDevmode* part = PartOf(params);
  if (!part || !info.pfnComPropSheet) return 1;
  // ApplyStandardPage later finds the helper through this session, using the part's address as the
  // key.
  SessionFor(part).helper = helper;
  std::memset(part->uiHelper, 0, sizeof part->uiHelper);
  // The windows of a new sheet carry no decoration, so flags left in the DEVMODE by an earlier
  // sheet must not survive.
  part->pageFlags = 0;
  part->uiLanguage = static_cast<std::int32_t>(GetSetupLangId());
  const unsigned language = static_cast<unsigned>(part->uiLanguage);

  OEMUIPSPARAM* blockPointer = params;
  // The data block holds the pointer to the parameters, not the structure itself, hence the size
  // of a pointer and the address of a local.
  CPSUI_DATABLOCK block{sizeof blockPointer, &blockPointer};
  info.pfnComPropSheet(info.hComPropSheet, CPSFUNC_SET_DATABLOCK, reinterpret_cast<std::intptr_t>(&block), 1);

  part->uiFlags &= ~1u;
  const SystemVersion version = GetSystemVersion();
  // Bit 0 marks a sheet that edits the printer's defaults, except on Windows 2000 (version 5.0).
  // ApplyStandardPage reacts to it by clearing both flag fields.
  if (!(version.major == 5 && version.minor == 0) && (params->dwFlags & OEMUIPS_PRINTER_DEFAULTS))
    part->uiFlags |= 1u;

  PageRegistration& r = g_registration;
  LoadUiString(306, r.tabName, kTabNameSize, language);
  RegisterMainPageTemplate();
  r.page = DLGPAGE{sizeof(DLGPAGE), 0, &MainSettingDlgProc, r.tabName, 0, kMainPageTemplate};
  OPTITEM& item = r.ring[r.next];
  r.next = (r.next + 1) % kRingSize;
  item = OPTITEM{};
  item.cbSize = sizeof(OPTITEM);
  item.Level = 1;
  item.Flags = OPTIF_COLLAPSE;
  // The name field carries a string resource number in place of a text pointer, as the common
  // property sheet interface allows.
  item.pName = reinterpret_cast<const char16_t*>(static_cast<std::uintptr_t>(kCommonStringOptions));
  item.Sel = 1;
  item.pOptType = NewUpDownType(params->hOEMHeap);
  r.sheet = COMPROPSHEETUI{};
  r.sheet.cbSize = sizeof(COMPROPSHEETUI);
  r.sheet.Flags = CPSUIF_UPDATE_PERMISSION;
  r.sheet.hInstCaller = ModuleInstanceAt(reinterpret_cast<const void*>(&AddMainSettingPage));
  r.sheet.pCallerName = u"KQ LEM Driver";
  // MainSettingPageCallback gets its parameters back from this value, so the block must live as
  // long as the sheet.
  r.sheet.UserData = reinterpret_cast<std::uintptr_t>(params);
  r.sheet.pfnCallBack = &MainSettingPageCallback;
  r.sheet.pOptItem = &item;
  r.sheet.pDlgPage = &r.page;
  r.sheet.cOptItem = 1;
  r.sheet.cDlgPage = 1;
  r.sheet.pOptItemName = u"LEM-1 Printer setting";
  r.sheet.CallerVersion = 0x100;
  r.sheet.OptItemVersion = 1;
  std::intptr_t result = 0;
  info.pfnComPropSheet(info.hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<std::intptr_t>(&r.sheet),
                       reinterpret_cast<std::intptr_t>(&result));
  info.pfnComPropSheet(info.hComPropSheet, CPSFUNC_SET_HSTARTPAGE, reinterpret_cast<std::intptr_t>(info.hComPropSheet),
                       SSP_STDPAGE_ITEMS);
  return 1;
}

std::intptr_t MainSettingPageCallback(CPSUICBPARAM* param) {
  if (!param) return CPSUICB_ACTION_NONE;
  auto* params = reinterpret_cast<OEMUIPSPARAM*>(param->UserData);
  driver::PrivateDevmode* part = PartOf(params);
  if (!part) return CPSUICB_ACTION_NONE;
  switch (param->Reason) {
    case CPSUICB_REASON_APPLYNOW:
      return ApplyMainSettingPage(*params, *part, param->hDlg);
    case CPSUICB_REASON_SETACTIVE:
      ActivateMainPage(param->hDlg, *part);
      return CPSUICB_ACTION_NONE;
    case CPSUICB_REASON_KILLACTIVE: {
      // A list without a selection keeps the platen the part has.
      const auto selection = ui::SendMessage(ui::GetDlgItem(param->hDlg, kPlatenList), ui::CB_GETCURSEL, 0, 0);
      // ApplyStandardPage uses this index as the form selection, so leaving the page is enough to
      // carry the platen over.
      if (selection >= 0) part->platenIndex = static_cast<std::int32_t>(selection);
      return CPSUICB_ACTION_NONE;
    }
    default:
      return CPSUICB_ACTION_NONE;
  }
}

std::intptr_t OEMDocUICallBack1(CPSUICBPARAM* param, OEMCUIPPARAM* oem) {
  if (!param || !oem) return CPSUICB_ACTION_NONE;
  switch (param->Reason) {
    case CPSUICB_REASON_APPLYNOW:
      return ApplyStandardPage(*oem);
    case CPSUICB_REASON_SETACTIVE:
      return ActivateStandardPage(*param, *oem);
    case CPSUICB_REASON_KILLACTIVE:
      return CPSUICB_ACTION_OPTIF_CHANGED;
    default:
      return CPSUICB_ACTION_NONE;
  }
}

QualityDpi PrintQualityDpi(std::int32_t index) {
  switch (index) {
    case 1: return {600, 450};
    case 2: return {300, 300};
    case 3: return {450, 450};
    case 4: return {600, 300};
    case 5: return {1200, 600};
    case 6: return {1200, 300};
    case 7: return {1200, 450};
    // Index 0 and any unknown index give 600 by 600.
    default: return {600, 600};
  }
}

// Overwrites the driver's quality, form and ICM method items, whatever was selected in them, and
// reports each change through the session's helper. Without a session or helper the selections are
// still set, but the driver is not told.
std::intptr_t ApplyStandardPage(OEMCUIPPARAM& oem) {
  auto* part = static_cast<driver::PrivateDevmode*>(oem.pOEMDM);
  if (!part) return 0;
  if (part->uiFlags & 1u) {
    part->pageFlags = 0;
    part->uiFlags = 0;
  }
  const SheetSession* session = FindSession(part);
  IPrintOemDriverUI* helper = session ? session->helper : nullptr;
  auto update = [&](OPTITEM& item) {
    if (helper) helper->DrvUpdateUISetting(oem.poemuiobj, &item, 0, OEMCUIP_DOCPROP);
  };
  for (std::uint32_t i = 0; oem.pDrvOptItems && i < oem.cDrvOptItems; ++i) {
    OPTITEM& item = oem.pDrvOptItems[i];
    switch (item.DMPubID) {
      case DMPUB_PRINTQUALITY: {
        item.Sel = part->printQualityIndex;
        update(item);
        if (auto* dm = static_cast<PublicDevmode*>(oem.pPublicDM)) {
          const QualityDpi dpi = PrintQualityDpi(part->printQualityIndex);
          dm->dmPrintQuality = dpi.x;
          dm->dmYResolution = dpi.y;
          // The driver is only meant to honour DEVMODE members whose bits are set here, so the two
          // resolutions need both flags.
          dm->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        }
        break;
      }
      case DMPUB_FORMNAME:
        item.Sel = part->platenIndex;
        update(item);
        break;
      case DMPUB_ICMMETHOD:
        item.Sel = 2;
        update(item);
        break;
      default:
        break;
    }
  }
  return 0;
}

int RunningPageSwitches() { return g_switches.running(); }

}  // namespace ui_plugin
