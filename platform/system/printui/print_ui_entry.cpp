// Installing a driver from its set-up information file, as printui does.
#include "print_ui_entry.h"

#include <string>
#include <vector>

#include "platform/spooler/driver_folder.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"
#include "platform/base/last_error.h"
#include "platform/modules/module_location.h"
#include "platform/process/process.h"
#include "platform/spooler/spooler.h"
#include "platform/text/text_encoding.h"
#include "platform/files/windows_path.h"
#include "setup_information.h"

namespace platform::printui {
namespace {

// Copies of the set-up information in the inf folder: "oem0.inf" up to this.
constexpr int kMaxOemInfs = 10000;

// The file of a shipped name in a folder: modules by their host file names.
std::string FileIn(std::string_view folder, std::string_view shippedName) {
  // The size test comes first because size() - 4 would wrap round for a shorter name; a name that
  // is nothing but ".dll" counts as an ordinary file.
  const bool module = shippedName.size() > 4 && EqualsIgnoreCase(shippedName.substr(shippedName.size() - 4), ".dll");
  return std::string(folder) + "\\" + (module ? HostModuleFileName(shippedName) : std::string(shippedName));
}

// Hands back the code it was given, so a caller can set the reason and leave in one statement.
std::uint32_t Fail(std::string* error, std::uint32_t code, std::string why) {
  if (error) *error = std::move(why);
  return code;
}

}  // namespace

std::optional<PrintUiRequest> ParsePrintUiArguments(std::string_view arguments, std::string* error) {
  auto refuse = [&](std::string why) -> std::optional<PrintUiRequest> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::vector<std::string> words = SplitCommandLine(arguments);
  PrintUiRequest request;
  bool install = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // Picks the field that the next word fills. Switches match exactly, case included, and a
    // repeated one overwrites the earlier value.
    std::string* value = w == "/m" ? &request.model : w == "/f" ? &request.infPath
                       : w == "/h" ? &request.architecture : w == "/v" ? &request.version : nullptr;
    if (w == "/ia") {
      install = true;
    } else if (value) {
      // The next word is taken whatever it looks like: in "/m /f x" the model becomes "/f", and x
      // is then refused as a switch.
      if (i + 1 >= words.size()) return refuse(w + " without its value");
      *value = words[++i];
    } else {
      return refuse("the switch " + w + " is not served");
    }
  }
  // A value that is present but empty counts as missing; /v may be left out.
  if (!install || request.model.empty() || request.infPath.empty() || request.architecture.empty())
    return refuse("/ia with /m, /f and /h is needed");
  return request;
}

// The set-up information is read and checked in full before anything is written. The driver is
// added last, so the spooler never lists one whose files failed to copy. A failure returns at once
// and leaves the files copied so far in place.
std::uint32_t InstallDriverFromSetupInformation(const PrintUiRequest& request, std::string* error) {
  const auto text = ReadWholeFile(request.infPath, kMaxSetupInformationBytes);
  if (!text) return Fail(error, ERROR_FILE_NOT_FOUND, "cannot read " + request.infPath);
  std::string why;
  const auto setup = FindDriverSetup(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()),
                                     request.model, request.architecture, &why);
  if (!setup) return Fail(error, ERROR_UNKNOWN_PRINTER_DRIVER, request.infPath + ": " + why);

  // Any architecture other than x64 gets the x86 environment and folder; it has already been found
  // in the file by then.
  const bool x64 = EqualsIgnoreCase(request.architecture, "x64");
  const std::string environment = x64 ? kSpoolEnvironment : "Windows NT x86";
  const std::string driverFolder =
      x64 ? PrinterDriverFolder() : KnownFolderPath(KnownFolder::System) + "\\spool\\drivers\\W32X86\\3";
  // Either separator counts: "C:\Pkg\a.inf" gives "C:\Pkg", and a bare "a.inf" gives the current
  // folder.
  const std::size_t cut = request.infPath.find_last_of("\\/");
  const std::string sourceFolder = cut == std::string::npos ? "." : request.infPath.substr(0, cut);
  if (!CreateFolders(driverFolder)) return Fail(error, ERROR_WRITE_FAULT, "cannot create " + driverFolder);
  // Both sides go through FileIn, so a listed .dll is read and stored under its host file name.
  for (const std::string& file : setup->copyFiles)
    if (!CopyWholeFile(FileIn(sourceFolder, file), FileIn(driverFolder, file)))
      return Fail(error, GetLastError(), "cannot copy " + file + " from " + sourceFolder);

  const std::string infFolder = KnownFolderPath(KnownFolder::Windows) + "\\INF";
  // Takes the first free number: with oem0.inf and oem1.inf present, the copy becomes oem2.inf.
  for (int n = 0; n < kMaxOemInfs; ++n) {
    const std::string copy = infFolder + "\\oem" + std::to_string(n) + ".inf";
    if (FileExists(copy)) continue;
    if (!CreateFolders(infFolder) || !WriteWholeFile(copy, *text))
      return Fail(error, ERROR_WRITE_FAULT, "cannot write " + copy);
    break;
  }

  // The spooler is given the shipped name, such as K315Uni.dll, not the host file name the module
  // was stored under.
  const std::string driverPath = driverFolder + "\\" + setup->driverFile;
  const std::string dataFile = driverFolder + "\\" + setup->dataFile;
  const std::string configFile = setup->configFile.empty() ? std::string() : driverFolder + "\\" + setup->configFile;
  // The structure only borrows these pointers, so the strings above must live until the call
  // returns. A driver without a configuration file passes an empty string, not null.
  const DriverInfo2 driver{3, request.model.c_str(), environment.c_str(), driverPath.c_str(), dataFile.c_str(),
                           configFile.c_str()};
  if (!AddPrinterDriver({}, 2, &driver)) return Fail(error, GetLastError(), "the spooler refused the driver");
  return ERROR_SUCCESS;
}

std::uint32_t RunPrintUi(std::u16string_view arguments, std::string* error) {
  const auto narrow = Utf16ToUtf8(arguments);
  if (!narrow) return Fail(error, ERROR_INVALID_PARAMETER, "the arguments are not valid text");
  const auto request = ParsePrintUiArguments(*narrow, error);
  // The parser has already filled in the reason, so only the code is added.
  if (!request) return ERROR_INVALID_PARAMETER;
  return InstallDriverFromSetupInformation(*request, error);
}

}  // namespace platform::printui
