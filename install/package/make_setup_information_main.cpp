// px-make-setup-information: writes the driver's set-up information file
// "PX-315.inf", listing the driver's modules, string tables and data set.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "data_set.h"
#include "platform/files/files.h"

namespace {

constexpr const char* kUsage =
    "usage: px-make-setup-information OUT --driver-file NAME --data-file NAME\n"
    "                                 [--config-file NAME] FILE...\n"
    "Writes the set-up information file of the Quorvex PX-315 driver to OUT: the\n"
    "driver's files are the FILEs given (modules by their shipped names, string\n"
    "tables) and every file of the default colour data set.\n";

// Returns the exit code for a wrong command line, 2, so main can pass it straight on; a file that
// cannot be written gives 1 instead.
int UsageError(const std::string& why) {
  std::fprintf(stderr, "px-make-setup-information: %s\n%s", why.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::string driverFile;
  std::string configFile;
  std::string dataFile;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Arguments are handled from left to right, so help is given only if no earlier argument was
    // refused, and nothing has been written by then.
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--driver-file" || arg == "--config-file" || arg == "--data-file") {
      // The next argument is taken as the value whatever it looks like: "--driver-file --help"
      // sets the name "--help". Only a missing or empty one is refused.
      if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) return UsageError(std::string(arg) + " needs a file name");
      std::string& target = arg == "--driver-file" ? driverFile : arg == "--config-file" ? configFile : dataFile;
      // Steps over the value so that the loop does not read it again as a file. A repeated option
      // replaces the earlier value.
      target = argv[++i];
    } else if (arg.starts_with("--")) {
      return UsageError("unknown option " + std::string(arg));
    } else if (out.empty()) {
      // The first bare word is the output and later ones are driver files: "a.inf x.dll y.dll"
      // writes a.inf and lists the other two. A word with a single dash counts as bare too.
      out = arg;
    } else {
      files.emplace_back(arg);
    }
  }
  if (out.empty()) return UsageError("no output file");
  if (driverFile.empty() || dataFile.empty()) return UsageError("--driver-file and --data-file are needed");
  // Added after the files from the command line, which therefore come first in the list; a name
  // given in both places is listed twice.
  for (const datafiles::DataFile& data : datafiles::DefaultDataSet()) files.push_back(data.name);

  std::string text =
      "; Set-up PX315.inf of the Quorvex PX-315 printer driver, written by px-make-setup-information\r\n"
      "[Version]\r\n"
      "Signature=\"$Windows NT$\"\r\n"
      "Class=Printer\r\n"
      "Provider=Quorvex\r\n"
      "\r\n"
      "[Models.x64]\r\n"
      "\"Quorvex PX-315\"=PX315\r\n"
      "\r\n"
      "[PX315]\r\n"
      "DriverFile=" + driverFile + "\r\n";
  if (!configFile.empty()) text += "ConfigFile=" + configFile + "\r\n";
  // The file section has to come last, because the loop below appends bare names that belong to
  // whichever section is open.
  text += "DataFile=" + dataFile + "\r\nCopyFiles=PX315.Files\r\n\r\n[PX315.Files]\r\n";
  for (const std::string& file : files) text += file + "\r\n";
  if (!platform::WriteWholeFile(out, std::vector<std::uint8_t>(text.begin(), text.end()))) {
    std::fprintf(stderr, "px-make-setup-information: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
