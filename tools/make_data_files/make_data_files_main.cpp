// px-make-data-files: writes the default colour data set into a folder.
#include <cstdio>
#include <string>

#include "data_set.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!platform::CreateFolders(folder)) {
    std::fprintf(stderr, "cannot create %s\n", folder.c_str());
    return 1;
  }
  for (const datafiles::DataFile& file : datafiles::DefaultDataSet())
    if (!platform::WriteWholeFile(folder + file.name, file.bytes)) {
      std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), file.name.c_str());
      return 1;
    }
  return 0;
}
