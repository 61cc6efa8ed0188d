// The driver's document settings in a window, and the driver's installation.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/driver_install.h"
#include "window_check.h"
#include "host/plugin_loader.h"
#include "job/job_settings.h"
#include "job/model_printer.h"
#include "job/print_steps.h"
#include "platform/spooler/driver_folder.h"
#include "platform/machine/machine_facts.h"
#include "platform/com/oem_ui.h"
#include "platform/text/text_encoding.h"
#include "report/print_report.h"
#include "ui_host/document_sheet.h"
#include "ui_host/stored_devmode.h"

namespace pxprint {

// Shows the driver's settings sheet and stores what the user applied, or copies the driver's files
// into its folder. For the sheet, the printer, the platen names, the stored settings and a usable
// display are dealt with before the plug-in is loaded, and nothing is stored until the sheet
// reports an applied result. Both functions turn their outcome into a message and an exit code.
int ShowSettings(const PrintOptions& o) {
  // Only a printer of the model has this driver's settings; the default
  // printer's are those of prints into a file.
  if (!o.printer.empty())
    if (const auto why = NotAModelPrinter(o.printer)) return Failure(*why + "; no settings were shown or stored");
  const std::u16string printer = SettingsPrinter(o);
  std::string error;
  DocumentSheetRequest request;
  request.printerName = printer;
  const auto table = ReadDriverPlatenTable(&error);
  if (!table) return Failure(error);
  // Platen names come in the system's ANSI code page, while the sheet's request takes UTF-16
  // strings.
  for (const driver::PlatenEntry& entry : table->entries) request.forms.push_back(platform::SystemAnsiToWide(entry.name));
  std::string why;
  request.stored = LoadUserDevmode(printer, &why);
  // Stored settings that cannot be used do not end the command: the sheet still opens, after a
  // warning.
  if (!why.empty())
    Warn("the stored settings cannot be used (" + why + "): the page starts from the driver's defaults");
  if (const auto noWindow = cli::NoWindowCanBeShown("px-print --settings"))
    return Failure(*noWindow + "; the settings stay as they were");
  auto loaded = LoadPluginObject("K315Ui.dll", platform::CLSID_OEMUI, platform::IID_IPrintOemUI, "settings plug-in",
                                 &error);
  if (!loaded) return Failure(error);
  auto* plugin = static_cast<platform::IPrintOemUI*>(loaded->object);
  const DocumentSheetResult result = RunDocumentSheet(*plugin, request);
  // Released as soon as the sheet has returned, ahead of the branches below, so that failure,
  // cancel and success all give the reference back.
  plugin->Release();
  // A negative result means the sheet failed; closing it without applying is no error and ends
  // with kExitPrinted.
  if (result.sheetResult < 0)
    return Failure(result.error.empty() ? "the settings could not be shown" : result.error);
  const std::string name = platform::Utf16ToUtf8(printer).value_or("");
  if (!result.applied) {
    std::printf("settings: nothing applied; the settings of printer \"%s\" stay as they were\n", name.c_str());
    return kExitPrinted;
  }
  if (!SaveUserDevmode(printer, result.devmode, &why)) return Failure("the settings could not be stored: " + why);
  std::printf("settings: stored for printer \"%s\": platen \"%s\", %d x %d dpi; the next print uses them\n",
              name.c_str(), platform::Utf16ToUtf8(FieldText(result.devmode.publicPart.dmFormName)).value_or("").c_str(),
              result.devmode.publicPart.dmPrintQuality, result.devmode.publicPart.dmYResolution);
  return kExitPrinted;
}

int InstallDriver(const PrintOptions& o, const char* argv0) {
  std::error_code ec;
  std::filesystem::path from = o.installFrom;
  // canonical follows the link to the running program. Given ec, it returns an empty path on
  // failure instead of throwing, and the parent of an empty path is empty, so the next line falls
  // back to argv0: ./bin/px-print gives ./bin.
  if (from.empty()) from = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
  if (from.empty()) from = std::filesystem::path(argv0).parent_path();
  std::string error;
  if (!InstallDriverFiles(from, &error)) return Failure(error);
  std::printf("driver installed: %s\n", platform::PrinterDriverFolder().c_str());
  return kExitPrinted;
}

}  // namespace pxprint
