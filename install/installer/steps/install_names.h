// The names of what the driver installer installs, as the system knows them.
#pragma once

#include <string_view>

namespace install {

// The driver and the printers of the family and the model.
inline constexpr std::string_view kDriverName = "Quorvex PX-315";
inline constexpr std::string_view kFileOutputPrinterName = "Quorvex PX-315 FileOutput";
// A printer belongs to the maker's family when its driver's name starts
// with this text, exactly; to the model when it starts with kDriverName.
inline constexpr std::string_view kFamilyDriverPrefix = "Quorvex PX-";

// The file-output port, its monitor and where printers wait meanwhile.
inline constexpr std::string_view kFileOutputPort = "PXFPort";
inline constexpr std::string_view kParkingPort = "LPT1:";
inline constexpr std::string_view kMonitorEnvironment = "Windows x64";
inline constexpr std::string_view kMonitorLibrary = "PXFportmon.dll";
inline constexpr std::string_view kMonitorUiLibrary = "PXFportui.dll";

// The driver's set-up information file in the installer's folder, and the
// word by which stale copies of it are recognised in the system's inf folder.
inline constexpr std::string_view kSetupInformationFile = "PX-315.inf";
inline constexpr std::string_view kOwnInfMarker = "PX315.inf";

// The system's printer set-up entry and the program that runs it.
inline constexpr std::string_view kPrintUiLibrary = "printui.dll";
inline constexpr std::string_view kPrintUiEntryWide = "PrintUIEntryW";
inline constexpr std::string_view kRundllProgram = "rundll32.exe";

// What the file-output printer is made of.
inline constexpr std::string_view kPrintProcessor = "WinPrint";
inline constexpr std::string_view kRawDatatype = "RAW";

}  // namespace install
