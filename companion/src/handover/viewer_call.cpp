// Loading the viewer library by full path and calling its entry.
#include "companion/viewer_call.h"

#include <filesystem>
#include <system_error>

#include "platform/modules/module_loader.h"

namespace companion {

ViewerCall CallViewer(std::string_view folder, std::string_view entry, ViewerRequest& request) {
  ViewerCall call;
  if (folder.empty()) return call;
  platform::LoadedLibrary library = platform::LoadLibraryFrom(folder, kViewerLibrary);
  if (!library.loaded()) return call;
  const auto run = library.FindExportAs<PXQuickEntry>(entry);
  if (!run) {
    call.outcome = ViewerOutcome::EntryMissing;
    return call;
  }
  call.outcome = ViewerOutcome::Ran;
  // The request goes by address, so what the viewer writes into it, such as the save flag, reaches
  // the caller beside the returned answer.
  call.answer = run(&request);
  return call;
}

std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An unreadable link gives an empty folder, on which CallViewer returns before it tries to load
  // anything.
  return ec ? std::string() : program.parent_path().string();
}

}  // namespace companion
