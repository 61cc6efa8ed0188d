// The machine's known folders, in the Windows form the modules use.
#pragma once

#include <string>

namespace platform {

enum class KnownFolder {
  Windows,           // C:\Windows
  System,            // C:\Windows\System32
  CommonAppData,     // C:\ProgramData
  LocalAppData,      // local application data of the calling thread's identity
  Documents,         // documents of the logged-on user
  ProgramFiles,      // C:\Program Files
};

// The folder's path without a trailing backslash, e.g. "C:\ProgramData".
std::string KnownFolderPath(KnownFolder folder);

}  // namespace platform
