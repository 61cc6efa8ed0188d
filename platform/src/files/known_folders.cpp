// Known folders in Windows form.
#include "platform/files/known_folders.h"

#include "platform/base/identity.h"

namespace platform {

// Maps each known folder to a fixed Windows path or one under the logged-on user's name, with
// LocalAppData also depending on the calling thread's identity; EnsureSystemRootLayout makes the
// matching folders under the root's "c".
std::string KnownFolderPath(KnownFolder folder) {
  switch (folder) {
    case KnownFolder::Windows: return "C:\\Windows";
    case KnownFolder::System: return "C:\\Windows\\System32";
    case KnownFolder::CommonAppData: return "C:\\ProgramData";
    case KnownFolder::ProgramFiles: return "C:\\Program Files";
    case KnownFolder::Documents: return "C:\\Users\\" + LoggedOnUserName() + "\\Documents";
    case KnownFolder::LocalAppData:
      if (ThreadIdentity() == Identity::Spooler)
        return "C:\\Windows\\System32\\config\\systemprofile\\AppData\\Local";
      return "C:\\Users\\" + LoggedOnUserName() + "\\AppData\\Local";
  }
  return {};
}

}  // namespace platform
