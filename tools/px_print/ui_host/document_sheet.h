// The universal driver's document sheet with the settings plug-in in it: the
// driver's option items, the common property-sheet interface's functions
// (pages, data blocks, start page) and the callbacks of its pages, as the
// system runs a plug-in's sheet. The plug-in's pages live in this program's
// window layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/oem_ui.h"
#include "platform/ui/ui_types.h"
#include "ui_host/stored_devmode.h"

namespace pxprint {

struct DocumentSheetRequest {
  std::u16string printerName = u"Quorvex PX-315";
  std::vector<std::u16string> forms;   // the printer's forms: the platens in the platen table's order
  std::optional<StoredDevmode> stored; // the settings the sheet starts from
  bool printerDefaults = false;        // the sheet edits the printer's default settings
  platform::ui::Hwnd owner;
  void* printer = nullptr;             // the printer's handle, for the plug-in
};

struct DocumentSheetResult {
  std::intptr_t sheetResult = -1;  // IDOK, IDCANCEL, or -1 when the sheet could not be made
  bool applied = false;            // the user applied the settings (OK or Apply)
  StoredDevmode devmode;           // the settings after the sheet
  std::string error;               // why the sheet could not be made
};

// Runs the document sheet of `plugin` modally. The host's helper is
// published to the plug-in first.
DocumentSheetResult RunDocumentSheet(platform::IPrintOemUI& plugin, const DocumentSheetRequest& request);

// The public DEVMODE's resolution of a print-quality index and back: the
// eight resolutions of the printer description.
struct Resolution {
  std::int16_t x, y;
};
inline constexpr Resolution kQualityResolutions[8] = {{600, 600}, {600, 450}, {300, 300}, {450, 450},
                                                      {600, 300}, {1200, 600}, {1200, 300}, {1200, 450}};

}  // namespace pxprint
