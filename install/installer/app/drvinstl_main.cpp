// DrvInstl315: installs the port monitor, the driver and the file-output
// printer from the folder it is started in; CZuvapApp's start-up and exit.
// Its command line is the language of its texts and nothing else: any
// other word is read as no language (English) and the installation runs.
#include <cstdio>

#include "install_codes.h"
#include "install_dialog.h"
#include "language_argument.h"
#include "platform/files/current_folder.h"
#include "platform/files/system_root.h"
#include "platform/process/process_arguments.h"

// CZuvapApp: the language from the command line, the dialog run modally, and
// exit code 1 when it reports a failed installation.
int main() {
  const unsigned languageId = install::LanguageFromCommandLine(platform::ProgramCommandLine());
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
