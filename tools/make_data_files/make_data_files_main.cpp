// px-make-data-files: writes the default colour data set into a folder.
#include <cstdio>
#include <string>
#include <vector>

#include "option_parser.h"
#include "data_set.h"
#include "platform/files/files.h"

namespace {

// Takes one FOLDER argument, creates that folder and writes the entries of DefaultDataSet into it
// in order. The first failure ends the run with status 1, so files written before it stay
// replaced.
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
  const cli::OptionParser line(kTool, kHelp);
  std::string given;
  // A returned code ends the run here, for help as for a wrong command line. An empty name is
  // refused with status 2, which back() below relies on.
  if (const auto code = line.ParseOne(argc, argv, "FOLDER", given)) return *code;
  std::string folder = given;
  // File names are appended directly, so "set" must become "set/".
  if (folder.back() != '/') folder += '/';
  if (!platform::CreateFolders(folder)) {
    std::fprintf(stderr, "%s: cannot create the folder %s\n", kTool, given.c_str());
    return 1;
  }
  for (const datafiles::DataFile& file : datafiles::DefaultDataSet())
    if (!platform::WriteWholeFile(folder + file.name, file.bytes)) {
      std::fprintf(stderr, "%s: cannot write %s%s\n", kTool, folder.c_str(), file.name.c_str());
      return 1;
    }
  return 0;
}
