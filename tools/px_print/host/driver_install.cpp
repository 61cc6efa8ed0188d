// Copying the driver's files into the driver folder.
#include "host/driver_install.h"

#include <string_view>
#include <system_error>

#include "platform/spooler/driver_folder.h"
#include "platform/modules/module_location.h"
#include "platform/files/windows_path.h"

namespace pxprint {

// Creates the driver folder if needed and copies the driver's files into it, stopping at the first
// failure. It goes through the libraries that must exist, then those that may be absent, then the
// regular files whose names start with "K315". Files copied before a failure stay in the folder.
bool InstallDriverFiles(const std::filesystem::path& from, std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const fs::path to = platform::HostPath(platform::PrinterDriverFolder());
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return fail("cannot create the driver folder " + to.string() + ": " + ec.message());
  auto copy = [&](const fs::path& file) {
    // The error code is shared with the failure messages; copy_file clears it on success, so a
    // message built after a failed copy tells of that copy.
    fs::copy_file(file, to / file.filename(), fs::copy_options::overwrite_existing, ec);
    return !ec;
  };
  for (std::string_view module : {"K315Uni.dll", "K315ImgPrcs2.dll", "K315ImgPrcs.dll"}) {
    const fs::path file = from / platform::HostModuleFileName(module);
    if (!copy(file)) return fail("cannot copy " + file.string() + ": " + ec.message());
  }
  // The settings plug-in and the advanced dialog, where the build made them.
  for (std::string_view module : {"K315Ui.dll", "K315AdUi.dll"}) {
    const fs::path file = from / platform::HostModuleFileName(module);
    if (fs::exists(file, ec) && !copy(file)) return fail("cannot copy " + file.string() + ": " + ec.message());
  }
  // Only the top level of the folder is listed. A library copied above comes by again when its
  // name has the prefix, which overwrite_existing permits.
  for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.starts_with("K315") && !copy(entry.path()))
      return fail("cannot copy " + entry.path().string() + ": " + ec.message());
  }
  if (ec) return fail("cannot list " + from.string() + ": " + ec.message());
  return true;
}

}  // namespace pxprint
