// The document sheet host: the universal driver's items and pages around the
// settings plug-in.
#include "ui_host/document_sheet.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include "host/print_job.h"
#include "platform/machine/setup_language.h"
#include "platform/com/plugin_heap.h"
#include "platform/ui/dialog_resources.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "ui_host/driver_ui_helper.h"
#include "ui_host/sheet_texts.h"

namespace pxprint {
namespace {

using namespace platform;
namespace ui = platform::ui;
namespace item = platform::ui::item;

// The universal driver's own page of option items, with the controls the
// plug-in decorates: the print-quality label and list and the item tree.
const ui::DialogTemplate& StandardPageTemplate() {
  // Hosts a settings plug-in in a modal property sheet and returns the edited DEVMODE. Run first
  // obtains the private part, then the plug-in's option items, then its pages, and only then shows
  // the sheet. The plug-in calls back through ComPropSheet to add pages and exchange data blocks,
  // while PageProc routes window messages to the right page and Notify turns sheet notifications
  // into plug-in callbacks. Both sides work on the same public part, private part and item arrays
  // by pointer, so these buffers must stay in place until Run has copied the result.
  static const ui::DialogTemplate kTemplate =
      ui::DialogTemplate(1, u"Paper/Quality", 307, 352,
                         {item::Label(1221, u"Print Quality:", 10, 12, 80, 10),
                          item::ComboBox(1222, 95, 10, 200, 60),
                          item::ListBox(8000, 10, 30, 287, 300)})
          .WithFont({u"MS Shell Dlg", 9})
          .WithStyle(ui::kPageStyle);
  return kTemplate;
}

struct DriverItem {
  std::uint8_t dmPubId;
  const char16_t* name;
};
// The order here is the order of the items handed to the plug-in and of the rows on the standard
// page. Two entries share DMPUB_NONE, so an item cannot always be identified by its DMPubID.
constexpr DriverItem kDriverItems[] = {
    {DMPUB_ORIENTATION, u"Orientation"},  {DMPUB_COPIES_COLLATE, u"Copy Count"},
    {DMPUB_DEFSOURCE, u"Paper Source"},   {DMPUB_PRINTQUALITY, u"Print Quality"},
    {DMPUB_COLOR, u"Color"},              {DMPUB_FORMNAME, u"Paper Size"},
    {DMPUB_ICMMETHOD, u"Image Color Management"}, {DMPUB_MEDIATYPE, u"Media Type"},
    {DMPUB_QUALITY, u"Quality Settings"}, {DMPUB_NONE, u"Ink Set"},
    {DMPUB_NONE, u"Platen Feed"}};

class SheetHost;

// A page of the sheet: the driver's own page or one the plug-in added.
struct HostPage {
  // Back pointer to the host that owns this page; the static PageProc has no other way to reach
  // it.
  SheetHost* host = nullptr;
  bool fromPlugin = false;
  const ui::DialogTemplate* tmpl = nullptr;
  ui::DialogProc proc = nullptr;
  CpsuiCallback callback = nullptr;
  std::uintptr_t userData = 0;
  // Borrowed: the host's driverItems_ for the standard page, the plug-in's own array for a plug-in
  // page.
  OPTITEM* items = nullptr;
  std::uint16_t itemCount = 0;
  std::u16string title;
  // What a plug-in page receives with WM_INITDIALOG. The message carries the address of page, and
  // info lies directly behind it, so the dialog procedure can step from one to the other.
  struct {
    PROPSHEETPAGE page;
    PSPINFO info;
  } init{};
};
// Padding between the two parts would make a step of sizeof(PROPSHEETPAGE) miss info.
static_assert(offsetof(decltype(HostPage::init), info) == sizeof(PROPSHEETPAGE));

// Finds the page of a window for the static PageProc. The map is shared by all hosts in the
// process and does not own the pages; entries live from WM_INITDIALOG to WM_NCDESTROY.
std::map<ui::Hwnd, HostPage*>& PageWindows() {
  static std::map<ui::Hwnd, HostPage*> pages;
  return pages;
}

class SheetHost {
 public:
  // Keeps references to both arguments, so they must outlive the host. The item lists also point
  // into the request's strings.
  SheetHost(IPrintOemUI& plugin, const DocumentSheetRequest& request) : plugin_(plugin), request_(request) {}
  ~SheetHost() {
    // Gives back the host's own reference; the helper lives on if the plug-in still holds one.
    if (helper_) helper_->Release();
  }
  DocumentSheetResult Run();

 private:
  static std::intptr_t ComPropSheet(void* handle, std::uint32_t function, std::intptr_t lParam1, std::intptr_t lParam2);
  static std::intptr_t PageProc(ui::Hwnd hwnd, unsigned message, ui::WParam wParam, ui::LParam lParam);
  std::intptr_t AddPluginPages(const COMPROPSHEETUI& sheet);
  bool StartPrivatePart(std::string& error);
  void BuildDriverItems();
  std::intptr_t Notify(HostPage& page, ui::Hwnd hwnd, int code);
  void FillStandardPage(ui::Hwnd hwnd) const;

  IPrintOemUI& plugin_;
  const DocumentSheetRequest& request_;
  PluginHeap heap_;
  DriverUiHelper* helper_ = nullptr;
  PublicDevmode public_{};
  std::vector<std::uint8_t> part_;
  // The plug-in and the standard page hold pointers into this vector, so it must not grow once
  // BuildDriverItems has returned.
  std::vector<OPTITEM> driverItems_;
  OPTTYPE formType_{};
  std::vector<OPTPARAM> formParams_;
  std::vector<OPTITEM> oemItems_;
  OEMCUIPPARAM common_{};
  OEMUIPSPARAM sheetParams_{};
  std::map<std::uint32_t, std::vector<std::uint8_t>> dataBlocks_;
  // Held by unique_ptr so that a page's address stays the same when the vector grows; the sheet
  // and PageWindows keep raw pointers to pages.
  std::vector<std::unique_ptr<HostPage>> pages_;
  int startPage_ = 0;
  bool applied_ = false;
};

// Obtains the private part in steps: ask for its size, let the plug-in write defaults into a
// buffer of that size, then let it convert stored settings over them. The defaults come first so
// that the buffer is filled even when there is nothing to convert.
bool SheetHost::StartPrivatePart(std::string& error) {
  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  param.hPrinter = request_.printer;
  // A part smaller than its own header could not state its size, so it counts as no part at all.
  if (Failed(plugin_.DevMode(OEMDM_SIZE, &param)) || param.cbBufSize < sizeof(OemDevmodeHeader)) {
    error = "the settings plug-in reports no private DEVMODE part";
    return false;
  }
  part_.assign(param.cbBufSize, 0);
  param.pOEMDMOut = part_.data();
  param.pPublicDMOut = &public_;
  if (Failed(plugin_.DevMode(OEMDM_DEFAULT, &param))) {
    error = "the settings plug-in wrote no default settings";
    return false;
  }
  if (request_.stored && !request_.stored->privatePart.empty() &&
      !CheckStoredPrivatePart(request_.stored->privatePart, static_cast<std::uint32_t>(part_.size()))) {
    // The plug-in takes a pointer to writable bytes while the request is const, so it gets a copy.
    // The copy lasts just for this call.
    std::vector<std::uint8_t> in = request_.stored->privatePart;
    param.pOEMDMIn = in.data();
    param.pPublicDMIn = &public_;
    plugin_.DevMode(OEMDM_CONVERT, &param);
  }
  return true;
}

// Needs the final form name in public_, because the selected form is looked up here. It appends to
// driverItems_, so it is meant to run once per host.
void SheetHost::BuildDriverItems() {
  formParams_.assign(request_.forms.size(), OPTPARAM{});
  for (std::size_t i = 0; i < request_.forms.size(); ++i) {
    formParams_[i].cbSize = sizeof(OPTPARAM);
    // Points at the request's string without copying it.
    formParams_[i].pData = request_.forms[i].c_str();
  }
  formType_ = OPTTYPE{};
  formType_.cbSize = sizeof(OPTTYPE);
  formType_.Type = TVOT_LISTBOX;
  formType_.Count = static_cast<std::uint16_t>(formParams_.size());
  formType_.pOptParam = formParams_.data();
  const std::u16string form = FieldText(public_.dmFormName);
  const auto found = std::find(request_.forms.begin(), request_.forms.end(), form);
  // The selection is the form's position: with forms A, B and C and the name C it is 2. A name
  // that is not in the list selects 0.
  const int formIndex = found == request_.forms.end() ? 0 : static_cast<int>(found - request_.forms.begin());
  for (const DriverItem& d : kDriverItems) {
    OPTITEM it{};
    it.cbSize = sizeof(OPTITEM);
    it.Level = 1;
    it.pName = d.name;
    it.DMPubID = d.dmPubId;
    if (d.dmPubId == DMPUB_FORMNAME) {
      it.pOptType = &formType_;
      it.Sel = formIndex;
    }
    driverItems_.push_back(it);
  }
}

DocumentSheetResult SheetHost::Run() {
  DocumentSheetResult result;
  if (!StartPrivatePart(result.error)) return result;
  // Comes after StartPrivatePart because the plug-in may write to public_ there; the stored public
  // part has the last word.
  if (request_.stored) public_ = request_.stored->publicPart;
  // Size, version and printer name are set anew even for stored settings, so that they describe
  // this structure and this printer.
  public_.dmSize = sizeof(PublicDevmode);
  public_.dmSpecVersion = kDevmodeSpecVersion;
  SetFieldText(public_.dmDeviceName, request_.printerName);
  // With nothing stored, the sheet starts from one copy, 600 by 600 and the first form, replacing
  // what the plug-in put in these fields.
  if (!request_.stored) {
    public_.dmCopies = 1;
    public_.dmPrintQuality = 600;
    public_.dmYResolution = 600;
    if (!request_.forms.empty()) SetFieldText(public_.dmFormName, request_.forms.front());
  }

  helper_ = DriverUiHelper::Create();
  if (!helper_) {
    result.error = "no memory for the driver's helper";
    return result;
  }
  // Published before the item and page calls, so that the plug-in already has the helper when they
  // run.
  plugin_.PublishDriverInterface(helper_);

  BuildDriverItems();
  common_ = OEMCUIPPARAM{};
  common_.cbSize = sizeof common_;
  common_.poemuiobj = this;
  common_.hPrinter = request_.printer;
  common_.pPrinterName = request_.printerName.c_str();
  common_.hOEMHeap = heap_.handle();
  common_.pPublicDM = &public_;
  common_.pOEMDM = part_.data();
  common_.pDrvOptItems = driverItems_.data();
  common_.cDrvOptItems = static_cast<std::uint32_t>(driverItems_.size());
  // First of two calls. pOEMOptItems is still null, so the plug-in just reports in cOEMOptItems
  // how many items it needs; the second call fills the array allocated from that count.
  if (Failed(plugin_.CommonUIProp(OEMCUIP_DOCPROP, &common_))) {
    result.error = "the settings plug-in refused the document items";
    return result;
  }
  oemItems_.assign(common_.cOEMOptItems, OPTITEM{});
  common_.pOEMOptItems = oemItems_.data();
  plugin_.CommonUIProp(OEMCUIP_DOCPROP, &common_);

  auto standard = std::make_unique<HostPage>();
  standard->host = this;
  standard->tmpl = &StandardPageTemplate();
  standard->items = driverItems_.data();
  standard->itemCount = static_cast<std::uint16_t>(driverItems_.size());
  // The universal driver's own texts speak the system's language.
  const SheetTexts& texts = SheetTextsOf(ReadSystemUiLanguage());
  standard->title = texts.standardPage;
  // Goes in before the plug-in adds its pages, so the standard page has index 0, which startPage_
  // relies on.
  pages_.push_back(std::move(standard));

  sheetParams_ = OEMUIPSPARAM{};
  sheetParams_.cbSize = sizeof sheetParams_;
  sheetParams_.poemuiobj = this;
  sheetParams_.hPrinter = request_.printer;
  sheetParams_.pPrinterName = request_.printerName.c_str();
  sheetParams_.hOEMHeap = heap_.handle();
  sheetParams_.pPublicDM = &public_;
  sheetParams_.pOEMDM = part_.data();
  sheetParams_.dwFlags = request_.printerDefaults ? OEMUIPS_PRINTER_DEFAULTS : 0;
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof info;
  info.Version = kPropSheetUiVersion;
  // During this call the plug-in adds its pages by calling ComPropSheet with hComPropSheet as the
  // handle.
  info.Reason = PROPSHEETUI_REASON_INIT;
  info.hComPropSheet = this;
  info.pfnComPropSheet = &SheetHost::ComPropSheet;
  info.lParamInit = reinterpret_cast<std::intptr_t>(&sheetParams_);
  if (Failed(plugin_.DocumentPropertySheets(&info, 0))) {
    result.error = "the settings plug-in added no pages";
    return result;
  }
  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof header;
  header.hWndParent = request_.owner;
  info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
  // The answer in header is not read back; title, owner and start page come from the host.
  plugin_.DocumentPropertySheets(&info, reinterpret_cast<std::intptr_t>(&header));

  // startPage_ and pages_ are read here, after the plug-in has had its chance to change them.
  ui::PropertySheet sheet(SheetTitle(texts, request_.printerName), request_.owner, startPage_);
  for (const auto& page : pages_) {
    ui::PageSpec spec;
    spec.tmpl = page->tmpl;
    spec.proc = &SheetHost::PageProc;
    spec.lParam = reinterpret_cast<ui::LParam>(page.get());
    spec.title = page->title;
    sheet.AddPage(spec);
  }
  result.sheetResult = sheet.DoModal();

  SETRESULT_INFO setResult{};
  setResult.cbSize = sizeof setResult;
  // Tells how the sheet was closed, not whether settings were applied: Apply followed by Cancel
  // gives 0 here while applied_ is true.
  setResult.Result = result.sheetResult == ui::IDOK ? 1 : 0;
  info.Reason = PROPSHEETUI_REASON_SET_RESULT;
  plugin_.DocumentPropertySheets(&info, reinterpret_cast<std::intptr_t>(&setResult));
  info.Reason = PROPSHEETUI_REASON_DESTROY;
  plugin_.DocumentPropertySheets(&info, 0);

  result.applied = applied_;
  // The form is edited as an index and has to be turned back into a name. With three forms, 0 to 2
  // are taken; -1 or 3 leaves the name as it was. This also happens after Cancel, so callers need
  // to look at applied.
  for (const OPTITEM& it : driverItems_)
    if (it.DMPubID == DMPUB_FORMNAME && it.Sel >= 0 && static_cast<std::size_t>(it.Sel) < request_.forms.size()) {
      SetFieldText(public_.dmFormName, request_.forms[static_cast<std::size_t>(it.Sel)]);
      public_.dmFields |= DM_FORMNAME;
    }
  result.devmode.publicPart = public_;
  result.devmode.privatePart = part_;
  return result;
}

// Adds one page per DLGPAGE and returns the number of pages in the sheet, not the number added:
// the standard page plus two new ones gives 3. Returns -1 for a malformed entry or an unknown
// template. All pages of one call share its items, callback and user data.
std::intptr_t SheetHost::AddPluginPages(const COMPROPSHEETUI& sheet) {
  if (sheet.cbSize != sizeof(COMPROPSHEETUI) || (!sheet.pDlgPage && sheet.cDlgPage > 0)) return -1;
  for (std::uint16_t i = 0; i < sheet.cDlgPage; ++i) {
    const DLGPAGE& dlg = sheet.pDlgPage[i];
    const ui::DialogTemplate* tmpl = ui::FindDialogResource(sheet.hInstCaller, static_cast<int>(dlg.DlgTemplateID));
    if (dlg.cbSize != sizeof(DLGPAGE) || !tmpl || !dlg.DlgProc) return -1;
    auto page = std::make_unique<HostPage>();
    page->host = this;
    page->fromPlugin = true;
    page->tmpl = tmpl;
    page->proc = dlg.DlgProc;
    page->callback = sheet.pfnCallBack;
    page->userData = sheet.UserData;
    page->items = sheet.pOptItem;
    page->itemCount = sheet.cOptItem;
    page->title = dlg.pTabName ? std::u16string(dlg.pTabName) : tmpl->caption;
    page->init.page.dwSize = sizeof(PROPSHEETPAGE);
    page->init.page.lParam = static_cast<std::intptr_t>(sheet.UserData);
    page->init.info.cbSize = sizeof(PSPINFO);
    // Lets the page's dialog procedure call ComPropSheet too, for instance to read a data block.
    page->init.info.hComPropSheet = this;
    page->init.info.pfnComPropSheet = &SheetHost::ComPropSheet;
    pages_.push_back(std::move(page));
  }
  return static_cast<std::intptr_t>(pages_.size());
}

std::intptr_t SheetHost::ComPropSheet(void* handle, std::uint32_t function, std::intptr_t lParam1,
                                      std::intptr_t lParam2) {
  auto* host = static_cast<SheetHost*>(handle);
  if (!host) return -1;
  switch (function) {
    case CPSFUNC_ADD_PCOMPROPSHEETUIW: {
      const auto* sheet = reinterpret_cast<const COMPROPSHEETUI*>(lParam1);
      const std::intptr_t added = sheet ? host->AddPluginPages(*sheet) : -1;
      // The page count or -1 goes out through lParam2 if it is given; the return value itself only
      // says 1 or -1.
      if (auto* out = reinterpret_cast<std::intptr_t*>(lParam2)) *out = added;
      return added > 0 ? 1 : -1;
    }
    case CPSFUNC_SET_HSTARTPAGE:
      // The items page is the one start page acted on; other values are accepted without effect.
      if (lParam2 == SSP_STDPAGE_ITEMS) host->startPage_ = 0;
      return 1;
    case CPSFUNC_SET_DATABLOCK: {
      const auto* block = reinterpret_cast<const CPSUI_DATABLOCK*>(lParam1);
      if (!block || !block->pbData) return 0;
      const auto* bytes = static_cast<const std::uint8_t*>(block->pbData);
      // Copies the bytes, so the caller's buffer may go away. A second block under the same id
      // replaces the first.
      host->dataBlocks_[static_cast<std::uint32_t>(lParam2)].assign(bytes, bytes + block->cbData);
      return block->cbData;
    }
    case CPSFUNC_QUERY_DATABLOCK: {
      auto* block = reinterpret_cast<CPSUI_DATABLOCK*>(lParam1);
      const auto it = host->dataBlocks_.find(static_cast<std::uint32_t>(lParam2));
      if (!block || !block->pbData || it == host->dataBlocks_.end()) return 0;
      // Copies no more than fits: 12 stored bytes and room for 8 give 8. A return of 0 also stands
      // for an unknown id or a missing buffer.
      const std::size_t count = std::min<std::size_t>(block->cbData, it->second.size());
      std::memcpy(block->pbData, it->second.data(), count);
      return static_cast<std::intptr_t>(count);
    }
    default:
      return 0;
  }
}

// Runs when the page's window is created, after both CommonUIProp calls, so items the plug-in has
// hidden by then are left out.
void SheetHost::FillStandardPage(ui::Hwnd hwnd) const {
  ui::SetDlgItemText(hwnd, 1221, SheetTextsOf(ReadSystemUiLanguage()).printQuality);
  const ui::Hwnd tree = ui::GetDlgItem(hwnd, 8000);
  for (const OPTITEM& it : driverItems_)
    if (!(it.Flags & OPTIF_HIDE) && it.pName)
      ui::SendMessage(tree, ui::LB_ADDSTRING, 0, reinterpret_cast<ui::LParam>(it.pName));
  for (const OPTITEM& it : oemItems_)
    if (!(it.Flags & OPTIF_HIDE) && reinterpret_cast<std::uintptr_t>(it.pName) > 0xFFFF)
      ui::SendMessage(tree, ui::LB_ADDSTRING, 0, reinterpret_cast<ui::LParam>(it.pName));
}

std::intptr_t SheetHost::Notify(HostPage& page, ui::Hwnd hwnd, int code) {
  std::uint16_t reason = 0;
  if (code == ui::PSN_SETACTIVE) reason = CPSUICB_REASON_SETACTIVE;
  if (code == ui::PSN_KILLACTIVE) reason = CPSUICB_REASON_KILLACTIVE;
  if (code == ui::PSN_APPLY) reason = CPSUICB_REASON_APPLYNOW;
  if (reason == 0) return 0;
  // Set before the callback runs and independent of its answer, which is not used.
  if (reason == CPSUICB_REASON_APPLYNOW) applied_ = true;
  CPSUICBPARAM param{};
  param.cbSize = sizeof param;
  param.Reason = reason;
  param.hDlg = hwnd;
  param.pOptItem = page.items;
  param.cOptItem = page.itemCount;
  param.UserData = page.userData;
  // Plug-in pages have the callback that came with them; the standard page uses the one the
  // plug-in left in common_ during CommonUIProp.
  if (page.fromPlugin) {
    if (page.callback) page.callback(&param);
  } else if (common_.OEMCUIPCallback) {
    common_.OEMCUIPCallback(&param, &common_);
  }
  return 0;
}

// Dialog procedure of every page in the sheet. It ties the window to its page at WM_INITDIALOG,
// answers for the standard page itself and forwards to the plug-in's procedure otherwise.
std::intptr_t SheetHost::PageProc(ui::Hwnd hwnd, unsigned message, ui::WParam wParam, ui::LParam lParam) {
  auto& windows = PageWindows();
  if (message == ui::WM_INITDIALOG) {
    const auto* spec = reinterpret_cast<const ui::PageSpec*>(lParam);
    auto* page = spec ? reinterpret_cast<HostPage*>(spec->lParam) : nullptr;
    if (!page) return 1;
    // Registered before the plug-in's procedure runs, so that messages it causes while
    // initialising already find their page.
    windows[hwnd] = page;
    if (!page->fromPlugin) {
      page->host->FillStandardPage(hwnd);
      return 1;
    }
    return page->proc(hwnd, message, wParam, reinterpret_cast<ui::LParam>(&page->init.page));
  }
  const auto it = windows.find(hwnd);
  // Windows get messages before WM_INITDIALOG, when no page is known yet.
  if (it == windows.end()) return 0;
  HostPage& page = *it->second;
  if (message == ui::WM_NOTIFY) {
    const auto* notify = reinterpret_cast<const ui::PageNotify*>(lParam);
    // These three reach the plug-in as callback reasons through Notify, not as raw messages; other
    // notifications go on to its dialog procedure.
    if (notify && (notify->hdr.code == ui::PSN_SETACTIVE || notify->hdr.code == ui::PSN_KILLACTIVE ||
                   notify->hdr.code == ui::PSN_APPLY)) {
      ui::SetDialogResult(hwnd, page.host->Notify(page, hwnd, notify->hdr.code));
      return 1;
    }
  }
  const std::intptr_t answer = page.fromPlugin ? page.proc(hwnd, message, wParam, lParam) : 0;
  // Removed last, so the plug-in's procedure still sees WM_NCDESTROY, and a reused window handle
  // cannot find an old page.
  if (message == ui::WM_NCDESTROY) windows.erase(hwnd);
  return answer;
}

}  // namespace

DocumentSheetResult RunDocumentSheet(IPrintOemUI& plugin, const DocumentSheetRequest& request) {
  SheetHost host(plugin, request);
  return host.Run();
}

}  // namespace pxprint
