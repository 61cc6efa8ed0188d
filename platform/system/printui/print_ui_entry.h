// The printer set-up entry's work: its arguments read, and a driver
// installed from a set-up information file into the driver folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::printui {

// What the arguments ask for. Only the driver installation ("/ia") is done.
struct PrintUiRequest {
  std::string model;         // "/m"
  std::string infPath;       // "/f": a Windows path, or a host path (relative: to the current folder)
  std::string architecture;  // "/h": "x64" or "Intel"
  std::string version;       // "/v": the system version the driver is for (not used)
};

// Reads "/ia /m MODEL /f FILE /h ARCHITECTURE [/v VERSION]" (values in
// double quotes when they hold blanks); nothing, with `error` saying why,
// for any other switch, a missing value or a missing part.
std::optional<PrintUiRequest> ParsePrintUiArguments(std::string_view arguments, std::string* error);

// Installs the driver: copies every file the set-up information lists from
// its folder into the driver folder of the architecture (modules by their
// host file names), keeps a copy of the set-up information as the next free
// "oem<N>.inf" of the system's inf folder and adds the driver to the
// spooler. 0, or the system's error number of the first failure (the driver
// is added only when every file was copied).
std::uint32_t InstallDriverFromSetupInformation(const PrintUiRequest& request, std::string* error);

// The set-up entry: parses the arguments and installs; 0 or an error number.
std::uint32_t RunPrintUi(std::u16string_view arguments, std::string* error);

}  // namespace platform::printui
