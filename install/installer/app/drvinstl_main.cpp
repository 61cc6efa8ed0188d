// DrvInstl315: installs the port monitor, the driver and the file-output
// printer from the folder it is started in; CZuvapApp's start-up and exit.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "install_codes.h"
#include "install_dialog.h"
#include "installer_strings.h"
#include "platform/files/current_folder.h"
#include "platform/files/system_root.h"
#include "platform/process/process_arguments.h"
#include "platform/process/program_usage.h"

namespace {

constexpr const char* kUsage =
    "usage: DrvInstl315 [LANGUAGE]\n"
    "Installs the Quorvex PX-315 printer driver from the current folder (the driver\n"
    "package that `cmake --install` lays out in DIR/driver): the port monitor of the\n"
    "file-output port \"PXFPort\", the driver \"Quorvex PX-315\" and the printer\n"
    "\"Quorvex PX-315 FileOutput\". The machine is the system root in\n"
    "$PX315_SYSTEM_ROOT; the system folder must hold the printer set-up entry\n"
    "(printui.dll) and rundll32 (see README).\n"
    "  LANGUAGE   the language of its texts: 1031 German, 1033 English (the\n"
    "             default), 1034 Spanish, 1036 French, 1040 Italian, 1041 Japanese\n"
    "Exit codes: 0 installed, 1 the installation failed (an error box says why).\n"
    "PX315_UI=headless runs it without windows; its boxes are then answered with OK.\n";

// The language: a decimal number at the start of the command line; empty,
// unparsable or 0 gives English.
unsigned LanguageFromCommandLine(const std::string& commandLine) {
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(commandLine.c_str(), &end, 10);
  if (end == commandLine.c_str() || errno != 0 || value <= 0 || value > 0xFFFF) return install::kEnglish;
  return static_cast<unsigned>(value);
}

}  // namespace

// CZuvapApp: the language from the command line, the dialog run modally, and
// exit code 1 when it reports a failed installation.
int main(int, char** argv) {
  const std::string commandLine = platform::ProgramCommandLine();
  if (commandLine == "--help" || commandLine == "-h") return platform::PrintHelp(kUsage);
  if (commandLine.starts_with("-"))
    return platform::UsageError("DrvInstl315", "unknown option " + platform::Quoted(argv[1]) + "; nothing was installed");
  const unsigned languageId = LanguageFromCommandLine(commandLine);
  install::CZuvapDlg dialog(languageId, platform::CurrentFolder());
  dialog.DoModal();
  if (!dialog.installFailed()) return 0;
  // The error box is gone when the program ends (and never seen headless):
  // the code is said once more on standard error.
  const install::InstallErrorInfo info = install::DescribeInstallError(dialog.result());
  std::fprintf(stderr, "DrvInstl315: the installation failed (%d, %s): %s\n", dialog.result(), info.name,
               info.meaning);
  // A root that is a file or cannot be made is named too: the failed step
  // alone does not say so.
  if (const std::string problem = platform::SystemRootProblem(); !problem.empty())
    std::fprintf(stderr, "DrvInstl315: %s\n", problem.c_str());
  return 1;
}
