// rundll32: runs the entry of a library as "rundll32 LIBRARY,ENTRY ARGUMENTS".
//
// The library is a full path, or a plain name taken from the system folder
// only. The wide entry "<ENTRY>W" is preferred; the entry gets the window
// and instance (none), the rest of the command line and the show command.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files/known_folders.h"
#include "platform/machine/machine_facts.h"
#include "platform/modules/module_loader.h"

namespace {

using WideEntry = void (*)(void*, void*, const char16_t*, int);
using NarrowEntry = void (*)(void*, void*, const char*, int);
constexpr int kShowNormal = 1;

// The words after the entry, joined again as one command line.
std::string RestOfCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (i > 2) line += ' ';
    if (word.empty() || word.find_first_of(" \t") != std::string_view::npos) line += "\"" + std::string(word) + "\"";
    else line += word;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]) == "--help") {
    std::fputs("usage: rundll32 LIBRARY,ENTRY [ARGUMENTS]\n"
               "Runs ENTRY of LIBRARY (a full path, or a name in the system folder).\n",
               argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const std::string target = argv[1];
  const std::size_t comma = target.rfind(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 == target.size()) {
    std::fprintf(stderr, "rundll32: \"%s\" is not LIBRARY,ENTRY\n", target.c_str());
    return 2;
  }
  const std::string library = target.substr(0, comma);
  const std::string entry = target.substr(comma + 1);
  const std::size_t cut = library.find_last_of("\\/");
  platform::LoadedLibrary module =
      cut == std::string::npos
          ? platform::LoadLibraryFromKnownFolder(platform::KnownFolder::System, library)
          : platform::LoadLibraryFrom(library.substr(0, cut), library.substr(cut + 1));
  if (!module.loaded()) {
    std::fprintf(stderr, "rundll32: cannot load %s\n", library.c_str());
    return 1;
  }
  const std::string arguments = RestOfCommandLine(argc, argv);
  if (const auto wide = module.FindExportAs<WideEntry>(entry + "W")) {
    wide(nullptr, nullptr, platform::SystemAnsiToWide(arguments).c_str(), kShowNormal);
  } else if (const auto narrow = module.FindExportAs<NarrowEntry>(entry)) {
    narrow(nullptr, nullptr, arguments.c_str(), kShowNormal);
  } else {
    std::fprintf(stderr, "rundll32: %s has no entry %s\n", library.c_str(), entry.c_str());
    return 1;
  }
  return 0;
}
