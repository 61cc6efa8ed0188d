// The settings plug-in's interfaces with the universal printer driver's user
// interface and the common property-sheet interface.
//
// The universal driver's user interface loads a settings plug-in as an
// in-process server of the class CLSID_OEMUI, asks it for IPrintOemUI and
// hands it, through PublishDriverInterface, an object that answers
// IPrintOemDriverUI. The plug-in trims the universal driver's option items
// (CommonUIProp) and adds pages to the document sheet through the common
// property-sheet interface's function (PROPSHEETUI_INFO::pfnComPropSheet).
// Records carry their size; the sizes of the records a plug-in fills
// (OPTITEM, OPTTYPE, OPTPARAM, DLGPAGE, COMPROPSHEETUI) and of the sheet
// parameters it checks (OEMUIPSPARAM) are fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/com/com.h"
#include "platform/com/oem_common.h"
#include "platform/ui/ui_types.h"

namespace platform {

// The class every settings plug-in of the universal driver answers.
inline constexpr Guid CLSID_OEMUI = MakeGuid("{ABCE80D7-9F46-11D1-882A-00C04FB961EC}");
inline constexpr Guid IID_IPrintOemUI = MakeGuid("{C6A7A9D0-774C-11D1-947F-00A0C90640B8}");
inline constexpr Guid IID_IPrintOemDriverUI = MakeGuid("{92B05D50-78BC-11D1-9480-00A0C90640B8}");

// CommonUIProp modes.
inline constexpr std::uint32_t OEMCUIP_DOCPROP = 1;
inline constexpr std::uint32_t OEMCUIP_PRNPROP = 2;

// Option item flags.
inline constexpr std::uint32_t OPTIF_COLLAPSE = 0x01;
inline constexpr std::uint32_t OPTIF_HIDE = 0x02;
inline constexpr std::uint32_t OPTIF_CALLBACK = 0x04;
inline constexpr std::uint32_t OPTIF_CHANGED = 0x08;
inline constexpr std::uint32_t OPTIF_CHANGEONCE = 0x10;
inline constexpr std::uint32_t OPTIF_DISABLED = 0x20;

// Option types.
inline constexpr std::uint8_t TVOT_LISTBOX = 5;
inline constexpr std::uint8_t TVOT_UDARROW = 2;

// What a standard item sets in the DEVMODE (OPTITEM::DMPubID).
inline constexpr std::uint8_t DMPUB_NONE = 0;
inline constexpr std::uint8_t DMPUB_ORIENTATION = 1;
inline constexpr std::uint8_t DMPUB_COPIES_COLLATE = 3;
inline constexpr std::uint8_t DMPUB_DEFSOURCE = 4;
inline constexpr std::uint8_t DMPUB_PRINTQUALITY = 5;
inline constexpr std::uint8_t DMPUB_COLOR = 6;
inline constexpr std::uint8_t DMPUB_FORMNAME = 9;
inline constexpr std::uint8_t DMPUB_ICMMETHOD = 10;
inline constexpr std::uint8_t DMPUB_ICMINTENT = 11;
inline constexpr std::uint8_t DMPUB_MEDIATYPE = 12;
inline constexpr std::uint8_t DMPUB_QUALITY = 15;

// Callback reasons and actions.
inline constexpr std::uint16_t CPSUICB_REASON_APPLYNOW = 6;
inline constexpr std::uint16_t CPSUICB_REASON_SETACTIVE = 10;
inline constexpr std::uint16_t CPSUICB_REASON_KILLACTIVE = 11;
inline constexpr std::intptr_t CPSUICB_ACTION_NONE = 0;
inline constexpr std::intptr_t CPSUICB_ACTION_OPTIF_CHANGED = 1;
inline constexpr std::intptr_t CPSUICB_ACTION_ITEMS_APPLIED = 4;

// Functions of the common property-sheet interface.
inline constexpr std::uint32_t CPSFUNC_ADD_PCOMPROPSHEETUIW = 3;
inline constexpr std::uint32_t CPSFUNC_SET_HSTARTPAGE = 7;
inline constexpr std::uint32_t CPSFUNC_SET_DATABLOCK = 21;
inline constexpr std::uint32_t CPSFUNC_QUERY_DATABLOCK = 22;
// Start-page selector: the page of the universal driver's option items.
inline constexpr std::intptr_t SSP_STDPAGE_ITEMS = 10002;
// A string identifier of the common interface's own table, as an item name.
inline constexpr std::uint32_t kCommonStringOptions = 64831;

// Property-sheet reasons.
inline constexpr std::uint32_t PROPSHEETUI_REASON_INIT = 0;
inline constexpr std::uint32_t PROPSHEETUI_REASON_GET_INFO_HEADER = 1;
inline constexpr std::uint32_t PROPSHEETUI_REASON_DESTROY = 2;
inline constexpr std::uint32_t PROPSHEETUI_REASON_SET_RESULT = 3;
inline constexpr std::uint32_t PROPSHEETUI_REASON_GET_ICON = 4;
inline constexpr std::uint16_t kPropSheetUiVersion = 0x100;

// OEMUIPSPARAM::dwFlags: the sheet edits the printer's default settings.
inline constexpr std::uint32_t OEMUIPS_PRINTER_DEFAULTS = 0x40;

struct OPTTYPE;

struct OPTPARAM {
  std::uint16_t cbSize;  // 48
  std::uint8_t Flags;
  std::uint8_t Style;
  const char16_t* pData;
  std::uintptr_t IconID;
  std::intptr_t lParam;
  std::uintptr_t dwReserved[2];
};
static_assert(sizeof(OPTPARAM) == 48);

struct OPTTYPE {
  std::uint16_t cbSize;  // 48
  std::uint8_t Type;
  std::uint8_t Flags;
  std::uint16_t Count;
  std::uint16_t BegCtrlID;
  OPTPARAM* pOptParam;
  std::uint16_t Style;
  std::uint16_t wReserved[3];
  std::uintptr_t dwReserved[3];
};
static_assert(sizeof(OPTTYPE) == 48);

struct OPTITEM {
  std::uint16_t cbSize;  // 88
  std::uint8_t Level;
  std::uint8_t DlgPageIdx;
  std::uint32_t Flags;
  std::uintptr_t UserData;
  const char16_t* pName;  // a text, or a string identifier of the common interface's table
  std::int32_t Sel;
  std::int32_t selPad;
  void* pExtChkBox;
  OPTTYPE* pOptType;
  std::uint32_t HelpIndex;
  std::uint8_t DMPubID;
  std::uint8_t UserItemID;
  std::uint16_t wReserved;
  void* pOIExt;
  std::uintptr_t dwReserved[3];
};
static_assert(sizeof(OPTITEM) == 88);
static_assert(offsetof(OPTITEM, Sel) == 24 && offsetof(OPTITEM, DMPubID) == 52);

// The parameter block of the plug-ins' callbacks.
struct CPSUICBPARAM {
  std::uint16_t cbSize;
  std::uint16_t Reason;
  ui::Hwnd hDlg;  // the page
  OPTITEM* pOptItem;
  std::uint16_t cOptItem;
  std::uint16_t Flags;
  OPTITEM* pCurItem;
  std::intptr_t OldSel;
  std::uintptr_t UserData;
  std::uintptr_t Result;
};
using CpsuiCallback = std::intptr_t (*)(CPSUICBPARAM* param);

// A page of a plug-in's dialog template, run by the plug-in's dialog
// procedure. The page's WM_INITDIALOG gets a PROPSHEETPAGE, with the
// common interface's PSPINFO right behind it (at the page's address plus
// its dwSize).
struct DLGPAGE {
  std::uint16_t cbSize;  // 40
  std::uint16_t Flags;
  ui::DialogProc DlgProc;
  const char16_t* pTabName;
  std::uintptr_t IconID;
  std::uintptr_t DlgTemplateID;  // a dialog resource of COMPROPSHEETUI::hInstCaller
};
static_assert(sizeof(DLGPAGE) == 40);

struct COMPROPSHEETUI {
  std::uint16_t cbSize;  // 128
  std::uint16_t Flags;
  void* hInstCaller;
  const char16_t* pCallerName;
  std::uintptr_t UserData;
  const char16_t* pHelpFile;
  CpsuiCallback pfnCallBack;
  OPTITEM* pOptItem;
  DLGPAGE* pDlgPage;
  std::uint16_t cOptItem;
  std::uint16_t cDlgPage;
  std::uintptr_t IconID;
  const char16_t* pOptItemName;
  std::uint16_t CallerVersion;
  std::uint16_t OptItemVersion;
  std::uintptr_t dwReserved[4];
};
static_assert(sizeof(COMPROPSHEETUI) == 128);
inline constexpr std::uint16_t CPSUIF_UPDATE_PERMISSION = 1;

using ComPropSheetFn = std::intptr_t (*)(void* hComPropSheet, std::uint32_t function, std::intptr_t lParam1,
                                         std::intptr_t lParam2);

struct CPSUI_DATABLOCK {
  std::uint32_t cbData;
  void* pbData;
};

struct PROPSHEETPAGE {
  std::uint32_t dwSize;  // bytes of this record; the PSPINFO follows
  std::uint32_t dwFlags;
  std::intptr_t lParam;
};
struct PSPINFO {
  std::uint16_t cbSize;
  std::uint16_t wReserved;
  void* hComPropSheet;
  void* hCPSUIPage;
  ComPropSheetFn pfnComPropSheet;
};

struct PROPSHEETUI_INFO {
  std::uint16_t cbSize;
  std::uint16_t Version;  // 0x100
  std::uint16_t Flags;
  std::uint16_t Reason;
  void* hComPropSheet;
  ComPropSheetFn pfnComPropSheet;
  std::intptr_t lParamInit;  // the OEMUIPSPARAM
  std::uintptr_t UserData;
  std::uintptr_t Result;
};
struct PROPSHEETUI_INFO_HEADER {
  std::uint16_t cbSize;
  std::uint16_t Flags;
  const char16_t* pTitle;
  ui::Hwnd hWndParent;
  void* hInst;
  std::uintptr_t IconID;
};
struct SETRESULT_INFO {
  std::uint16_t cbSize;
  std::uint16_t wReserved;
  void* hSetResult;
  std::intptr_t Result;
};

class IPrintOemDriverUI;

// The parameters of CommonUIProp and of the item callbacks.
struct OEMCUIPPARAM;
using OemCuipCallback = std::intptr_t (*)(CPSUICBPARAM* param, OEMCUIPPARAM* oem);
struct OEMCUIPPARAM {
  std::uint32_t cbSize;
  void* poemuiobj;
  void* hPrinter;
  const char16_t* pPrinterName;
  void* hModule;
  void* hOEMHeap;
  void* pPublicDM;  // the public DEVMODE (devmode.h)
  void* pOEMDM;     // the plug-in's private part
  std::uint32_t dwFlags;
  OPTITEM* pDrvOptItems;
  std::uint32_t cDrvOptItems;
  OPTITEM* pOEMOptItems;
  std::uint32_t cOEMOptItems;
  void* pOEMUserData;
  OemCuipCallback OEMCUIPCallback;
};

// The parameters of DocumentPropertySheets (PROPSHEETUI_INFO::lParamInit).
struct OEMUIPSPARAM {
  std::uint32_t cbSize;  // 88
  void* poemuiobj;
  void* hPrinter;
  const char16_t* pPrinterName;
  void* hModule;
  void* hOEMHeap;
  void* pPublicDM;
  void* pOEMDM;
  std::uint32_t dwFlags;
  void* pOemEntry;
  std::uintptr_t dwReserved;
};
static_assert(sizeof(OEMUIPSPARAM) == 88);

// The universal driver's helper of a settings plug-in.
class IPrintOemDriverUI : public IUnknown {
 public:
  virtual HRESULT DrvGetDriverSetting(void* pci, const char* feature, void* output, std::uint32_t size,
                                      std::uint32_t* needed, std::uint32_t* options) = 0;
  virtual HRESULT DrvUpgradeRegistrySetting(void* hPrinter, const char* feature, const char* option) = 0;
  // Takes an item's new selection into the universal driver's settings.
  virtual HRESULT DrvUpdateUISetting(void* poemuiobj, OPTITEM* item, std::uint32_t previousSel,
                                     std::uint32_t mode) = 0;

 protected:
  ~IPrintOemDriverUI() = default;
};

// The settings plug-in, methods in their slot order.
class IPrintOemUI : public IPrintOemCommon {
 public:
  virtual HRESULT PublishDriverInterface(IUnknown* driver) = 0;
  virtual HRESULT CommonUIProp(std::uint32_t mode, OEMCUIPPARAM* param) = 0;
  virtual HRESULT DocumentPropertySheets(PROPSHEETUI_INFO* info, std::intptr_t lParam) = 0;
  virtual HRESULT DevicePropertySheets(PROPSHEETUI_INFO* info, std::intptr_t lParam) = 0;
  virtual HRESULT DevQueryPrintEx(void* poemuiobj, void* info, void* devmode, void* oemDevmode) = 0;
  virtual HRESULT DeviceCapabilities(void* poemuiobj, void* hPrinter, const char16_t* device,
                                     std::uint16_t capability, void* output, void* publicDM, void* oemDM,
                                     std::uint32_t oldResult, std::uint32_t* result) = 0;
  virtual HRESULT UpgradePrinter(std::uint32_t level, void* info) = 0;
  virtual HRESULT PrinterEvent(const char16_t* printer, int driverEvent, std::uint32_t flags,
                               std::intptr_t lParam) = 0;
  virtual HRESULT DriverEvent(std::uint32_t driverEvent, std::uint32_t level, void* info, std::intptr_t lParam) = 0;
  virtual HRESULT QueryColorProfile(void* hPrinter, void* poemuiobj, void* publicDM, void* oemDM,
                                    std::uint32_t queryMode, void* profile, std::uint32_t* size,
                                    std::uint32_t* flags) = 0;
  virtual HRESULT FontInstallerDlgProc(ui::Hwnd hwnd, unsigned message, ui::WParam wParam, ui::LParam lParam) = 0;
  virtual HRESULT UpdateExternalFonts(void* hPrinter, void* heap, const char16_t* cartridges) = 0;

 protected:
  ~IPrintOemUI() = default;
};

}  // namespace platform
