// The universal driver's items trimmed, the plug-in's own items and the
// version list of the driver's files.
#include "sheet/standard_items.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver_common/private_devmode.h"
#include "language/ui_language.h"
#include "platform/files/file_version.h"
#include "platform/files/known_folders.h"
#include "platform/base/last_error.h"
#include "platform/modules/module_location.h"
#include "platform/com/plugin_heap.h"
#include "platform/spooler/printer_data.h"
#include "platform/spooler/spooler.h"
#include "sheet/sheet_pages.h"
#include "sheet/sheet_session.h"

namespace ui_plugin {
namespace {

using namespace platform;

// Shapes the option items of the document and printer sheets. CommonUIProp expects two calls per
// sheet: with pOEMOptItems null it only sets the item count, and with the array in place it fills
// the items and sets the callback. Names and option types are allocated from the host's heap,
// except the version lines, which CollectVersionStrings writes to a process-wide table that the
// printer items point into. At Apply, WriteOemUiValue stores the first printer item's selection.
constexpr std::uint32_t kCopyCountString = 12;
constexpr std::uint32_t kVersionListString = 122;
constexpr std::uint32_t kVersionWordString = 307;
constexpr std::size_t kVersionWordSize = 20;
constexpr std::size_t kPathSize = 260;

char16_t g_versionLines[6][kVersionLineSize];

// A name loaded with the system's string loader into a block of the host's
// heap as long as the string; null when missing or the heap is full.
const char16_t* HeapString(void* heap, std::uint32_t identifier) {
  const std::u16string text = SystemUiString(identifier);
  if (text.empty()) return nullptr;
  // The extra character stays zero from HEAP_ZERO_MEMORY and ends the string, since the copy below
  // writes only the text itself.
  auto* block = static_cast<char16_t*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, (text.size() + 1) * sizeof(char16_t)));
  if (block) std::copy(text.begin(), text.end(), block);
  return block;
}

void ClearItems(OPTITEM* items, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    items[i] = OPTITEM{};
    items[i].cbSize = sizeof(OPTITEM);
  }
}

// Line `line` from the module file `hostPath` (shown as `fileName`); the
// line stays as it was when the file has no version.
void FillVersionLine(const std::string& hostPath, const char* fileName, std::size_t line, unsigned language) {
  char16_t word[kVersionWordSize];
  LoadUiString(kVersionWordString, word, kVersionWordSize, language);
  const auto version = ReadFileVersion(hostPath);
  if (!version) return;
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, " %d.%d.%d.%d", version->major, version->minor, version->build,
                version->revision);
  std::u16string text(fileName, fileName + std::strlen(fileName));
  text += u": ";
  text += word;
  text.append(numbers, numbers + std::strlen(numbers));
  // At most 127 characters are kept, so the last of the 128 zeros filled in below remains as the
  // terminator.
  text.resize(std::min(text.size(), kVersionLineSize - 1));
  std::fill(std::begin(g_versionLines[line]), std::end(g_versionLines[line]), u'\0');
  std::copy(text.begin(), text.end(), g_versionLines[line]);
}

void TrimDocumentItems(OEMCUIPPARAM& param) {
  if (!param.pDrvOptItems) return;
  // Numbers only the items without a public ID, in list order: NONE, COLOR, NONE gives 0 and 1 to
  // the two NONE items. The count restarts on each call, so trimming the same list again gives the
  // same numbers.
  std::uint8_t featureNumber = 0;
  for (std::uint32_t i = 0; i < param.cDrvOptItems; ++i) {
    OPTITEM& item = param.pDrvOptItems[i];
    switch (item.DMPubID) {
      case DMPUB_NONE:
        item.Flags |= OPTIF_HIDE;
        item.UserItemID = featureNumber++;
        break;
      case DMPUB_COLOR:
        item.Flags |= OPTIF_HIDE | OPTIF_DISABLED;
        break;
      case DMPUB_MEDIATYPE:
      case DMPUB_QUALITY:
        break;
      default:
        item.Flags |= OPTIF_HIDE;
    }
  }
}

}  // namespace

OPTTYPE* NewUpDownType(void* heap) {
  // One block holds the type and its two parameters right behind it, so a single allocation can
  // fail and a single free releases both.
  auto* type = static_cast<OPTTYPE*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(OPTTYPE) + 2 * sizeof(OPTPARAM)));
  if (!type) return nullptr;
  auto* params = reinterpret_cast<OPTPARAM*>(type + 1);
  type->cbSize = sizeof(OPTTYPE);
  type->Type = TVOT_UDARROW;
  type->Count = 2;
  type->pOptParam = params;
  params[0].cbSize = params[1].cbSize = sizeof(OPTPARAM);
  // For an up-down control the second parameter carries the range: IconID is the lower bound and
  // lParam the upper.
  params[1].IconID = 0;
  params[1].lParam = 10000;
  return type;
}

HRESULT CommonUIProp(std::uint32_t mode, OEMCUIPPARAM* param) {
  if (!param || (mode != OEMCUIP_DOCPROP && mode != OEMCUIP_PRNPROP)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  if (mode == OEMCUIP_DOCPROP) {
    if (param->pOEMDM) {
      auto* part = static_cast<driver::PrivateDevmode*>(param->pOEMDM);
      SessionFor(part).commonParam = param;
      // The pointer lives only in the session; zeroing the part's field keeps a process address
      // out of a DEVMODE that may be stored or copied.
      std::memset(part->uiCommonParam, 0, sizeof part->uiCommonParam);
    }
    TrimDocumentItems(*param);
    // The counting call ends here, after the driver's items were trimmed; the callback and the
    // items are set only once the array exists.
    if (!param->pOEMOptItems) {
      param->cOEMOptItems = kDocumentItemCount;
      return S_OK;
    }
    param->OEMCUIPCallback = &OEMDocUICallBack1;
    ClearItems(param->pOEMOptItems, param->cOEMOptItems);
    if (param->cOEMOptItems == 0) return S_OK;
    OPTITEM& item = param->pOEMOptItems[0];
    item.Level = 1;
    item.Flags = OPTIF_COLLAPSE;
    item.pName = HeapString(param->hOEMHeap, kCopyCountString);
    item.Sel = 1;
    item.pOptType = NewUpDownType(param->hOEMHeap);
    return S_OK;
  }
  if (param->pDrvOptItems)
    for (std::uint32_t i = 0; i < param->cDrvOptItems; ++i) param->pDrvOptItems[i].Flags |= OPTIF_HIDE;
  if (!param->pOEMOptItems) {
    param->cOEMOptItems = kPrinterItemCount;
    return S_OK;
  }
  param->OEMCUIPCallback = &WriteOemUiValue;
  ClearItems(param->pOEMOptItems, param->cOEMOptItems);
  if (param->cOEMOptItems == 0) return S_OK;
  param->pOEMOptItems[0].Level = 1;
  param->pOEMOptItems[0].pName = HeapString(param->hOEMHeap, kVersionListString);
  CollectVersionStrings(GetSetupLangId());
  for (std::uint32_t i = 1; i < std::min(param->cOEMOptItems, kPrinterItemCount); ++i) {
    param->pOEMOptItems[i].Level = 2;
    param->pOEMOptItems[i].pName = g_versionLines[i - 1];
  }
  return S_OK;
}

void CollectVersionStrings(unsigned language) {
  for (std::size_t line : {0, 1, 2, 3, 5}) g_versionLines[line][0] = u'\0';
  const auto modulePath = LoadedModulePath(kModuleName);
  if (modulePath) {
    const std::size_t cut = modulePath->find_last_of("/\\");
    // The separator is kept, so a file name can be appended directly; a path without one gives an
    // empty folder and a bare file name.
    const std::string folder = cut == std::string::npos ? std::string() : modulePath->substr(0, cut + 1);
    for (std::size_t line = 0; line < 5; ++line)
      if (folder.size() + std::strlen(kVersionFiles[line]) < kPathSize)
        FillVersionLine(folder + HostModuleFileName(kVersionFiles[line]), kVersionFiles[line], line, language);
  }
  std::string system = KnownFolderPath(KnownFolder::System);
  if (system.size() < 2 || system.size() > kPathSize) return;
  if (system.back() != '\\') system += '\\';
  FillVersionLine(system + HostModuleFileName(kVersionFiles[5]), kVersionFiles[5], 5, language);
}

// An index past the table gives an empty string, so the caller never gets null.
const char16_t* VersionLine(std::size_t index) { return index < 6 ? g_versionLines[index] : u""; }

std::intptr_t WriteOemUiValue(CPSUICBPARAM* param, OEMCUIPPARAM* oem) {
  if (param && oem && param->Reason == CPSUICB_REASON_APPLYNOW && oem->pOEMOptItems && oem->cOEMOptItems > 0) {
    // Sel is stored as its raw 32 bits, in the machine's own byte order, as REG_DWORD data.
    const auto value = static_cast<std::uint32_t>(oem->pOEMOptItems[0].Sel);
    std::uint8_t bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    SetPrinterData(static_cast<PrinterHandle>(oem->hPrinter), kOemUiValue, REG_DWORD, bytes);
  }
  return CPSUICB_ACTION_NONE;
}

}  // namespace ui_plugin
