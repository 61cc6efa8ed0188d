// px-viewer: the viewer program. Opens a print-data file in the viewer's
// window through the viewer library's entry, as a program of the tool set
// does.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "option_parser.h"
#include "window_check.h"
#include "platform/modules/module_loader.h"
#include "viewer/viewer_request.h"

namespace {

constexpr const char* kHelp =
    "Usage: px-viewer [FILE]\n"
    "\n"
    "Shows the print-data file FILE (a .vlp job) in the viewer's window: the\n"
    "job's settings, the preview of the platen with rulers, Send to a printer\n"
    "of the model, Browse for another file and Close. Without FILE the open\n"
    "dialog comes first. FILE is a host path or a drive path of the system\n"
    "root (\"C:\\Jobs\\shirt.vlp\").\n"
    "\n"
    "The viewer library (libPXQDlg.so, \"PXQDlg.dll\") is loaded from this\n"
    "program's folder and its entry \"_PXQuick@4\" is called in viewer mode; it\n"
    "takes FILE from this command line. Its language is the generic tool\n"
    "set's: HKLM \"SOFTWARE\\Quorvex\\PX-Tools\" value SetupLangID.\n"
    "\n"
    "PX315_SYSTEM_ROOT chooses the system root; PX315_UI=window shows a real\n"
    "window (a display is needed), PX315_UI=headless none, where the dialog\n"
    "closes at once. Without PX315_UI a real window is used when a display is\n"
    "present; without a display and without PX315_UI=headless px-viewer says so\n"
    "and ends with 1.\n"
    "\n"
    "Exit codes: 0 the viewer was closed, 1 the viewer library or its entry\n"
    "could not be loaded or the viewer could not be shown (no display), 2 a bad\n"
    "option.\n";

}  // namespace

int main(int argc, char** argv) {
  const cli::OptionParser line("px-viewer", kHelp);
  std::vector<std::string> operands;
  if (const auto code = line.Parse(argc, argv, operands)) return *code;
  if (operands.size() > 1) return line.Error("one file at a time (got " + std::to_string(operands.size()) + ")");
  if (!operands.empty() && operands[0].empty()) return line.Error("the file name is empty");

  if (const auto why = cli::NoWindowCanBeShown("px-viewer")) {
    std::fprintf(stderr, "px-viewer: %s\n", why->c_str());
    return 1;
  }
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::fprintf(stderr, "px-viewer: cannot tell this program's folder: %s\n", ec.message().c_str());
    return 1;
  }
  const platform::LoadedLibrary library = platform::LoadLibraryFrom(program.parent_path().string(), "PXQDlg.dll");
  if (!library.loaded()) {
    std::fprintf(stderr, "px-viewer: the viewer library libPXQDlg.so is not in %s or cannot be loaded\n",
                 program.parent_path().c_str());
    return 1;
  }
  const auto entry = library.FindExportAs<PXQuickEntry>("_PXQuick@4");
  if (!entry) {
    std::fputs("px-viewer: the viewer library has no entry \"_PXQuick@4\"\n", stderr);
    return 1;
  }
  ViewerRequest request{};  // viewer mode: the file comes from this command line
  if (entry(&request) < 0) {
    std::fputs("px-viewer: the viewer could not be shown\n", stderr);
    return 1;
  }
  return 0;
}
