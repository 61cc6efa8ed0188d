// px-make-data-files: writes the default colour data set into a folder.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "data_set.h"
#include "platform/files.h"

namespace {

constexpr const char* kTool = "px-make-data-files";
constexpr const char* kHelp =
    "usage: px-make-data-files FOLDER\n"
    "Writes the default colour data set (the engine's colour data files, made from\n"
    "the ink model described in docs/colour-data.md) into FOLDER, creating it when\n"
    "missing. Each file is replaced whole: a failed run leaves the files that were\n"
    "there.\n"
    "\n"
    "  --help   this text\n"
    "\n"
    "exit status: 0 written; 1 the folder or a file could not be written; 2 the\n"
    "command line is wrong\n";

}  // namespace

int main(int argc, char** argv) {
  if (cli::AsksForHelp(argc, argv)) return cli::PrintHelp(kHelp);
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("-")) return cli::UsageError(kTool, "unknown option " + cli::Quoted(arg));
    operands.push_back(arg);
  }
  if (const std::string error = cli::OneOperandError("FOLDER", operands); !error.empty())
    return cli::UsageError(kTool, error);
  std::string folder = operands[0];
  if (folder.back() != '/') folder += '/';
  if (!platform::CreateFolders(folder)) {
    std::fprintf(stderr, "%s: cannot create the folder %s\n", kTool, operands[0].c_str());
    return 1;
  }
  for (const datafiles::DataFile& file : datafiles::DefaultDataSet())
    if (!platform::WriteWholeFile(folder + file.name, file.bytes)) {
      std::fprintf(stderr, "%s: cannot write %s%s\n", kTool, folder.c_str(), file.name.c_str());
      return 1;
    }
  return 0;
}
